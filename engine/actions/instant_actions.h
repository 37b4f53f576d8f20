// Instant actions: CallFunc calls a function, RemoveSelf takes the node out of the scene. Both
// happen in the frame they are reached, in a sequence too.
#pragma once

#include <functional>

#include "engine/actions/action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);
    void update(float t) override;

protected:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

/// Removes the node from its parent; with cleanup (the default) its actions and timers stop
/// and, unless someone else holds it, it is destroyed. Safe at the end of the node's own
/// sequence.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;

protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

} // namespace engine
