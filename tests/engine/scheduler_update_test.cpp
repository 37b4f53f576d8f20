/*
 * Drives a Scheduler directly, without a stage or director, so each update call is one frame of
 * the length passed in. Targets are plain ints whose addresses identify them, and callbacks write
 * to local lists or counters that the checks read afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scheduler/scheduler.h"

namespace {

using engine::Scheduler;

TEST(SchedulerUpdate, RunsEveryUnpausedFrameInOrderBeforeTheTimers) {
    Scheduler s;
    std::vector<std::string> calls;
    int a = 0, b = 0;
    // Scheduled first and due at once, yet "a 1" comes before "timer" in the result: updates go
    // ahead of timers whatever the order of scheduling.
    s.scheduleOnce([&](float) { calls.push_back("timer"); }, &a, 0.0f, "t", false);
    s.scheduleUpdate(
        [&](float dt) { calls.push_back("a " + std::to_string(static_cast<int>(dt * 60 + 0.5f))); }, &a,
        false);
    s.scheduleUpdate([&](float) { calls.push_back("b"); }, &b, true); // b is off the stage
    s.update(1.0f / 60);
    s.resumeTarget(&b);
    s.pauseTarget(&a);
    s.update(2.0f / 60);
    // `a` missed a frame of 2/60 s but next reports 1, not 3, so paused time isn't made up. It
    // also keeps its place ahead of `b`.
    s.resumeTarget(&a);
    s.update(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "timer", "b", "a 1", "b"}));
    EXPECT_TRUE(s.isUpdateScheduled(&a));
}

TEST(SchedulerUpdate, ReschedulingReplacesAndUnschedulingStops) {
    Scheduler s;
    int target = 0;
    int first = 0, second = 0;
    s.scheduleUpdate([&](float) { ++first; }, &target, false);
    s.scheduleUpdate([&](float) { ++second; }, &target, false);
    s.update(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    s.unscheduleAllForTarget(&target);
    EXPECT_FALSE(s.isUpdateScheduled(&target));
    s.update(0.1f);
    EXPECT_EQ(second, 1);
}

TEST(SchedulerUpdate, CallbacksMayUnscheduleThemselvesAndScheduleOthers) {
    Scheduler s;
    int self = 0;
    int selfRuns = 0;
    std::vector<int> others(64);
    std::vector<int> otherRuns(64, 0);
    s.scheduleUpdate(
        [&](float) {
            ++selfRuns;
            if (selfRuns == 1) {
                // Many new updates while this one runs: none may disturb it, none runs this frame.
                for (size_t i = 0; i < others.size(); ++i) {
                    // `i` is copied because the loop is over when this runs.
                    s.scheduleUpdate([&otherRuns, i](float) { ++otherRuns[i]; }, &others[i], false);
                }
            }
            if (selfRuns == 2) s.unscheduleUpdate(&self);
        },
        &self, false);
    s.update(0.1f);
    EXPECT_EQ(otherRuns, std::vector<int>(64, 0));
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(selfRuns, 2);
    EXPECT_FALSE(s.isUpdateScheduled(&self));
    // The others start in the second frame and run in the third too, while the self-removing
    // update stops at two.
    EXPECT_EQ(otherRuns, std::vector<int>(64, 2));
}

} // namespace
