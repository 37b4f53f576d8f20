/*
 * Sets a node's position from progress, starting at the place read when the action starts. Moves
 * to a point overwrite whatever else moved the node meanwhile, while a move by a distance takes
 * such changes in.
 */
#include "engine/actions/move_actions.h"

#include <cmath>

#include "engine/scene/node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 to) {
    return RefPtr<MoveTo>(new MoveTo(duration, to));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(interpolate(from_, to_, t));
}

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // With delta 10 from 0, the node is at 5 at t = 0.5; dragged to 8, it shifts the start to 3
    // and the move ends at 13.
    start_ += target_->getPosition() - previous_; // whatever else moved the node since
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

RefPtr<JumpTo> JumpTo::create(float duration, Vec2 to, float height, int jumps) {
    return RefPtr<JumpTo>(new JumpTo(duration, to, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    // Each hop is the parabola 4 h f (1 - f) over its share f of the time; it is 0 at t = 1.
    const float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    Vec2 p = interpolate(from_, to_, t);
    // With 2 jumps, t = 0.25 gives f = 0.5 and the full height; with 0 jumps f stays 0 and the
    // path is straight.
    p.y += height_ * 4.0f * f * (1.0f - f);
    target_->setPosition(p);
}

} // namespace engine
