// CardinalSplineTo: moves a node along a smooth path through a list of points (in the parent's
// space), each stretch between two points taking the same share of the time.
//
// The tension sets how tightly the path is drawn through the points: the tangent at a point is
// (1 - tension) / 2 times the chord between its neighbours. Tension 0 is the Catmull-Rom curve;
// tension 1 makes the tangents zero, so the node goes along straight segments from point to
// point, slowing into each. The node is placed on the first point on the first frame and ends
// exactly on the last.
#pragma once

#include <vector>

#include "engine/actions/action.h"

namespace engine {

/// The point at t (0..1) of the stretch from p1 to p2, with p0 and p3 the points around it.
Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t);

class CardinalSplineTo : public ActionInterval {
public:
    static RefPtr<CardinalSplineTo> create(float duration, std::vector<Vec2> points, float tension);
    void update(float t) override;
    const std::vector<Vec2>& getPoints() const { return points_; }

protected:
    CardinalSplineTo(float duration, std::vector<Vec2> points, float tension)
        : ActionInterval(duration), points_(std::move(points)), tension_(tension) {}
    std::vector<Vec2> points_;
    float tension_;
};

} // namespace engine
