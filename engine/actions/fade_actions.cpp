/*
 * Changes opacity from the value read at the start to a fixed end value; fading in and out differ
 * only in that end value.
 */
#include "engine/actions/fade_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

RefPtr<FadeIn> FadeIn::create(float duration) {
    return RefPtr<FadeIn>(new FadeIn(duration));
}

RefPtr<FadeOut> FadeOut::create(float duration) {
    return RefPtr<FadeOut>(new FadeOut(duration));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Cut towards the start value: the end value shows only once t reaches 1.
    const float v = std::clamp(interpolate(from_, to_, t), 0.0f, 255.0f);
    // From 254 to 255, t = 0.5 gives 254.5, cut to 254; from 1 to 0, 0.5 is raised to 1.
    const float towardsStart = to_ >= from_ ? std::floor(v) : std::ceil(v);
    target_->setOpacity(static_cast<uint8_t>(towardsStart));
}

} // namespace engine
