// Action: something a node does over time (move, scale, fade, ...) or at once (callback).
//
// Actions are single-use: create one, hand it to Node::runAction, and the node's action manager
// steps it once per frame until it is done. Durations are seconds.
#pragma once

#include "engine/base/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Binds the action to its target; called by the action manager right before the first step.
    virtual void startWithTarget(Node* target);
    /// Called when the action finishes or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const = 0;
    /// Advances by dt seconds (one frame).
    virtual void step(float dt) = 0;
    /// Sets the progress, 0 at the start and 1 at the end (easing and sequences call this).
    virtual void update(float t) = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0.0f;
};

/// An action that lasts a time: update(t) is called with t = elapsed / duration, and with
/// exactly 1 on its last step so end values are exact.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    explicit ActionInterval(float duration);
    double elapsed_ = 0.0;
    bool done_ = false;
};

/// An action that happens at once, in the frame it is reached.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    bool done_ = false;
};

} // namespace engine
