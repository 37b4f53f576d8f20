/*
 * Callbacks run from two lists: timers leave after firing, updaters stay until unscheduled.
 * Cancelling sets a flag; flagged entries are erased at once outside update(), but at its end
 * while it runs, so its indexes hold while callbacks schedule or cancel. Queries therefore skip
 * flagged entries. Targets are compared by address and not dereferenced, so an owner that goes
 * away has to call unscheduleAllForTarget.
 */
#include "engine/scheduler/scheduler.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Slack for rounding in summed frame times: with a delay of 1, an elapsed 0.999995 is already due
// instead of waiting one more frame.
constexpr double kTimeEpsilon = 1e-5; // see ActionInterval::step
}

void Scheduler::scheduleOnce(Callback callback, const void* target, float delay, const std::string& key,
                             bool paused) {
    // The replacement is a new entry at the end, so the key counts from zero again and fires after
    // timers already waiting for the same frame.
    unschedule(key, target);
    timers_.push_back({target, key, delay, 0.0, std::move(callback), paused, false});
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : timers_) {
        if (!t.cancelled && t.target == target && t.key == key) t.cancelled = true;
    }
    if (!updating_) std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_) {
        if (t.target == target) t.cancelled = true;
    }
    if (!updating_) std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.cancelled && t.target == target && t.key == key; });
}

// Elapsed time is kept: a timer with a delay of 2 paused at 0.5 needs 1.5 more seconds after
// resuming.
void Scheduler::pauseTarget(const void* target) {
    for (auto& t : timers_) {
        if (t.target == target) t.paused = true;
    }
    for (auto& u : updaters_) {
        if (u.target == target) u.paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& t : timers_) {
        if (t.target == target) t.paused = false;
    }
    for (auto& u : updaters_) {
        if (u.target == target) u.paused = false;
    }
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, bool paused) {
    unscheduleUpdate(target);
    updaters_.push_back({target, std::move(callback), paused, false});
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : updaters_) {
        if (u.target == target) u.cancelled = true;
    }
    if (!updating_) std::erase_if(updaters_, [](const Updater& u) { return u.cancelled; });
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(updaters_.begin(), updaters_.end(),
                       [&](const Updater& u) { return !u.cancelled && u.target == target; });
}

size_t Scheduler::pendingCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.cancelled; }));
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Updaters added during the loop land beyond this count and first run next frame.
    const size_t updaterCount = updaters_.size();
    for (size_t i = 0; i < updaterCount; ++i) {
        Updater& u = updaters_[i]; // stays in place while the callback schedules others
        if (!u.cancelled && !u.paused) u.callback(dt);
    }
    // Timers scheduled by a callback in this frame start counting in the next one.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        if (t.cancelled || t.paused) continue;
        t.elapsed += dt;
        if (t.elapsed + kTimeEpsilon >= t.delay) {
            // Set before the call, as t may dangle after it; inside the callback isScheduled
            // already answers false for this key.
            t.cancelled = true;
            // Moved out because a push_back may relocate the timers and destroy the function while
            // it runs.
            Callback cb = std::move(t.callback);
            float elapsed = static_cast<float>(t.elapsed);
            cb(elapsed); // may schedule (push_back invalidates t) or cancel others
        }
    }
    updating_ = false;
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
    std::erase_if(updaters_, [](const Updater& u) { return u.cancelled; });
}

} // namespace engine
