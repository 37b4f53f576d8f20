/*
 * Turns a node over time through its two skew angles. Starting an action stores the node's angles
 * once, and each update then sets both angles afresh from start, end and progress, so changes made
 * to them by others meanwhile are overwritten.
 */
#include "engine/actions/rotate_actions.h"

#include <cmath>

#include "engine/scene/node.h"

namespace engine {

namespace {
// The angle that looks like `from` and lies within half a turn of `to`, so turning from it to
// `to` goes the shorter way.
float nearestEquivalent(float from, float to) {
    // The whole turns are taken off relative to `to`, so the end value stays untouched. From 350
    // to 10 the difference is -340, its remainder 20, and the start becomes -10: a turn of 20
    // degrees, not 340.
    const double d = static_cast<double>(to);
    return static_cast<float>(d - std::remainder(d - static_cast<double>(from), 360.0));
}
} // namespace

RefPtr<RotateTo> RotateTo::create(float duration, float angle) {
    return create(duration, angle, angle);
}

RefPtr<RotateTo> RotateTo::create(float duration, float angleX, float angleY) {
    return RefPtr<RotateTo>(new RotateTo(duration, angleX, angleY));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start angle is shifted, not the end, so the node finishes at the angle asked for.
    startX_ = nearestEquivalent(target->getRotationSkewX(), endX_);
    startY_ = nearestEquivalent(target->getRotationSkewY(), endY_);
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotationSkewX(interpolate(startX_, endX_, t));
    target_->setRotationSkewY(interpolate(startY_, endY_, t));
}

RefPtr<RotateBy> RotateBy::create(float duration, float angle) {
    return create(duration, angle, angle);
}

RefPtr<RotateBy> RotateBy::create(float duration, float angleX, float angleY) {
    return RefPtr<RotateBy>(new RotateBy(duration, angleX, angleY));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    startY_ = target->getRotationSkewY();
}

void RotateBy::update(float t) {
    if (!target_) return;
    target_->setRotationSkewX(interpolate(startX_, startX_ + deltaX_, t));
    target_->setRotationSkewY(interpolate(startY_, startY_ + deltaY_, t));
}

} // namespace engine
