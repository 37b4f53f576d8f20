// Rotations: RotateTo and RotateBy turn a node, in degrees clockwise.
//
// One angle turns the node as a whole (both rotation-skew angles); an x and a y angle drive the
// two skew angles separately (the x angle turns the node's y axis, the y angle its x axis).
#pragma once

#include "engine/actions/action.h"

namespace engine {

/// Turns the node to an angle the shorter way round; it ends exactly at that angle.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float angle);
    static RefPtr<RotateTo> create(float duration, float angleX, float angleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float angleX, float angleY)
        : ActionInterval(duration), endX_(angleX), endY_(angleY) {}
    float startX_ = 0.0f, startY_ = 0.0f;
    float endX_, endY_;
};

/// Turns the node by an angle (more than 360 makes whole turns).
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float angle);
    static RefPtr<RotateBy> create(float duration, float angleX, float angleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float duration, float angleX, float angleY)
        : ActionInterval(duration), deltaX_(angleX), deltaY_(angleY) {}
    float deltaX_, deltaY_;
    float startX_ = 0.0f, startY_ = 0.0f;
};

} // namespace engine
