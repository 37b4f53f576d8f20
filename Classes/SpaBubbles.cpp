// The twelve coverage markers over the face. Invisible after every panel step change, they are
// the points a brush must pass over; the soap turns them into foam, the shower into water
// drops sliding down, and the towel wipes the drops away.
#include "GameGlobals.h"
#include "SpaView.h"
#include "engine/actions/actions.h"

using namespace engine;
using namespace spa;

namespace {

constexpr float kPulseStep = 0.3f;
constexpr float kDropScale = 0.3f;
constexpr float kDropSlide = 5.0f;

} // namespace

void SpaView::resetBubbles() {
    for (size_t i = 0; i < bubbles.size(); ++i) {
        Sprite* b = bubbles[i].get();
        b->stopAllActions();
        b->setPosition(bubbleHome[i]);
        // Out of step with their neighbours, even while invisible.
        const float k = i % 2 == 0 ? 1.0f : 2.0f;
        b->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(k * kPulseStep, 0.95f),
                                                            ScaleTo::create((k + 1) * kPulseStep, 1.0f))));
        b->setTag(kBubbleReset);
        b->setOpacity(0);
    }
}

void SpaView::foamBubble(Sprite* b) {
    b->stopAllActions();
    b->setOpacity(255);
    b->setScale(1.0f);
    b->setTexture("Bubble.png");
    const float shrink = randomUniformClosed(0.5f, 0.9f);
    const float grow = randomUniformClosed(0.5f, 0.9f);
    b->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(shrink, 0.9f), ScaleTo::create(grow, 1.0f))));
    b->setTag(kBubbleTouched);
}

void SpaView::wetBubble(int i) {
    Sprite* b = bubbles[static_cast<size_t>(i)].get();
    b->stopAllActions();
    b->setTexture("Drop.png");
    b->setTag(kBubbleDrop);
    b->setPosition(bubbleHome[static_cast<size_t>(i)]);
    b->setOpacity(255);
    b->setScale(kDropScale);
    // The drop slides down and shrinks away, then starts again.
    const Vec2 down{0, -kDropSlide};
    b->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(ScaleTo::create(1.0f, kDropScale), MoveBy::create(1.0f, down)),
                         Spawn::create(ScaleTo::create(1.0f, 0.0f), MoveBy::create(1.0f, down)),
                         MoveBy::create(0.0f, Vec2{0, 2 * kDropSlide}))));
}

void SpaView::setBubbleTags(int tag) {
    for (auto& b : bubbles)
        b->setTag(tag);
}
