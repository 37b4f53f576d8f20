/*
 * Moves a node along a spline by turning the progress of the whole run into a stretch and a local
 * position within it, then blending the four points around that stretch. With no points the node
 * stays put.
 */
#include "engine/actions/cardinal_spline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace engine {

Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t) {
    // Hermite basis with the tangents m1 = s (p2 - p0), m2 = s (p3 - p1).
    const float s = (1.0f - tension) / 2.0f;
    const float t2 = t * t, t3 = t2 * t;
    // The weights are 0, 1, 0, 0 at t = 0 and 0, 0, 1, 0 at t = 1, so neighbouring stretches meet
    // on the points.
    const float b1 = s * (-t3 + 2.0f * t2 - t);
    const float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

RefPtr<CardinalSplineTo> CardinalSplineTo::create(float duration, std::vector<Vec2> points, float tension) {
    return RefPtr<CardinalSplineTo>(new CardinalSplineTo(duration, std::move(points), tension));
}

void CardinalSplineTo::update(float t) {
    if (!target_ || points_.empty()) return;
    const int last = static_cast<int>(points_.size()) - 1;
    if (t >= 1.0f || last == 0) {
        target_->setPosition(t >= 1.0f ? points_.back() : points_.front());
        return;
    }
    const float along = t * static_cast<float>(last);
    // With 4 points, t = 0.5 gives along = 1.5, so i = 1 and the local t is 0.5.
    const int i = std::clamp(static_cast<int>(std::floor(along)), 0, last - 1);
    // The end points stand in for missing neighbours.
    auto at = [&](int k) { return points_[static_cast<size_t>(std::clamp(k, 0, last))]; };
    target_->setPosition(
        cardinalSplineAt(at(i - 1), at(i), at(i + 1), at(i + 2), tension_, along - static_cast<float>(i)));
}

} // namespace engine
