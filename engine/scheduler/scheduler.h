// Scheduler: one-shot callbacks on a target after a delay, keyed by (target, key), and
// per-frame updates (one per target).
//
// Scheduling a key that is already pending on the target replaces it (re-arms it). Timers of a
// target that is not on the stage wait, paused, until it enters; they die with their target.
// Timers that come due in the same frame fire in the order they were scheduled. Each frame the
// per-frame updates run first, in the order they were scheduled, then the timers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float elapsed)>;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs `callback` once, `delay` seconds from now (counted in frames while unpaused).
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key,
                      bool paused);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    /// Calls `callback` every frame with the frame's dt, from the next frame on, until
    /// unscheduleUpdate (or unscheduleAllForTarget). One per target: scheduling again replaces
    /// it. It pauses and resumes with the target's timers. A callback may unschedule itself.
    void scheduleUpdate(Callback callback, const void* target, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    /// Advances every unpaused timer by dt seconds and fires those that come due.
    void update(float dt);
    size_t pendingCount() const;

private:
    struct Timer {
        const void* target;
        std::string key;
        float delay;
        double elapsed;
        Callback callback;
        bool paused;
        bool cancelled;
    };
    struct Updater {
        const void* target;
        Callback callback;
        bool paused;
        bool cancelled;
    };
    std::vector<Timer> timers_;
    // A deque: an update that schedules another must not move the one that is running.
    std::deque<Updater> updaters_;
    bool updating_ = false;
};

} // namespace engine
