// Repeat and RepeatForever: run an action again and again; either counts as one running action.
//
// Each round starts afresh from where the last one left the node (a repeated MoveBy keeps
// going) and gets the time the last round ran past its end, so rounds stay in step with the
// clock however long the loop runs.
#pragma once

#include "engine/actions/action.h"

namespace engine {

/// Runs an action a number of times; it lasts that many times the action's duration.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Repeat(RefPtr<FiniteTimeAction> action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0; // rounds finished so far
};

/// Runs an action until it is stopped or its node goes away; it never finishes. A loop of
/// length zero (a callback alone) runs once a frame.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<ActionInterval> action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float) override {}

protected:
    explicit RepeatForever(RefPtr<ActionInterval> action) : inner_(std::move(action)) {
        runningInner_ = inner_.get();
    }
    RefPtr<ActionInterval> inner_;
};

} // namespace engine
