// Moves: MoveTo, MoveBy and JumpTo change a node's position over time.
#pragma once

#include "engine/actions/action.h"

namespace engine {

/// Moves the node from where it is to `to`; it ends exactly there.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, Vec2 to) : ActionInterval(duration), to_(to) {}
    Vec2 from_;
    Vec2 to_;
};

/// Moves the node by `delta`. Moves by add up: when something else moves the node meanwhile
/// (another MoveBy, a drag), this one carries on from the new place.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_; // where this action last put the node
};

/// Moves the node to `to` in `jumps` hops of `height` points (a parabola each), ending exactly
/// at `to`. A jump to the node's own position hops on the spot.
class JumpTo : public ActionInterval {
public:
    static RefPtr<JumpTo> create(float duration, Vec2 to, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo(float duration, Vec2 to, float height, int jumps)
        : ActionInterval(duration), to_(to), height_(height), jumps_(jumps < 0 ? 0 : jumps) {}
    Vec2 from_;
    Vec2 to_;
    float height_;
    int jumps_;
};

} // namespace engine
