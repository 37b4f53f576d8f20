// ScaleTo: changes a node's scale to a value (both axes) or to an x and a y value. A negative
// value mirrors the node; the end value is exact.
#pragma once

#include "engine/actions/action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_, endY_;
};

} // namespace engine
