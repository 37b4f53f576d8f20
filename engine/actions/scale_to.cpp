/*
 * Scales a node from the scale it has when the action starts, each axis on its own.
 */
#include "engine/actions/scale_to.h"

#include "engine/scene/node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here, not in create, so a ScaleTo later in a Sequence begins from what earlier children
    // left.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(interpolate(startX_, endX_, t), interpolate(startY_, endY_, t));
}

} // namespace engine
