// Action: something a node does over time (move, scale, fade, ...) or at once (callback).
//
// Actions are single-use: create one, hand it to Node::runAction, and the node's action manager
// steps it once per frame until it is done. Durations are seconds.
//
// Progress is given to update(t) as a fraction of the duration: 0 at the start, exactly 1 on the
// last step, so end values are exact. Eases bend t (an elastic one swings below 0 and above 1);
// sequences, spawns and repeats hand each child its own share of t.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Binds the action to its target and takes the target's starting values; the action
    /// manager calls it when the action is run.
    virtual void startWithTarget(Node* target);
    /// Called when the action finishes or is stopped; the target is forgotten. An action that
    /// has been stopped ignores further steps and updates.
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
    /// The inner action the next step will run (an action made of others; null for the rest).
    /// The action manager notes these links after each step and, in the next frame over a scene
    /// too big for the caches, asks the memory for them before they are needed.
    const Action* getRunningInner() const { return runningInner_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    const Action* runningInner_ = nullptr;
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
/// exactly 1 on its last step so end values are exact. A duration of 0 finishes on the first
/// step, like an instant action.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) final { advance(dt); }
    /// Advances by dt seconds. A loop that restarts the action hands it the time its last round
    /// ran past its end (overshoot), which may be a hair below zero, so rounds stay in step with
    /// the clock however long it runs.
    void advance(double dt);
    float getElapsed() const { return static_cast<float>(elapsed_); }
    /// Once done: how far the elapsed time ran past the duration (a loop's carry-over).
    double getOvershoot() const { return elapsed_ - duration_; }

protected:
    explicit ActionInterval(float duration);

    /// from at t = 0 and exactly to at t = 1 (and beyond them for eased progress).
    static float interpolate(float from, float to, float t) { return from * (1.0f - t) + to * t; }
    static Vec2 interpolate(Vec2 from, Vec2 to, float t) {
        return {interpolate(from.x, to.x, t), interpolate(from.y, to.y, t)};
    }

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

using FiniteTimeActionList = std::vector<RefPtr<FiniteTimeAction>>;

/// Any mix of RefPtrs to finite-time actions (moves, fades, callbacks, sequences, ...).
template <class... A>
concept FiniteTimeActions = (std::convertible_to<A, RefPtr<FiniteTimeAction>> && ...);

/// The arguments of a variadic Sequence::create or Spawn::create, as one list.
template <class... A>
requires FiniteTimeActions<A...> FiniteTimeActionList makeActionList(A&&... actions) {
    FiniteTimeActionList list;
    list.reserve(sizeof...(A));
    (list.push_back(RefPtr<FiniteTimeAction>(std::forward<A>(actions))), ...);
    return list;
}

} // namespace engine
