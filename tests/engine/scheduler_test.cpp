// One-shot timers: timing at 60 frames a second, cancel and re-arm, pausing off the stage,
// dying with their target, and the order of timers due in one frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "engine/scheduler/scheduler.h"
#include "stage_fixture.h"

namespace engine::testing {
namespace {

// Scripts a test by frame number. A test arms timers, may put hooks in `before`, advances with
// runTo, then compares take() with a string such as "k@30 k@60", so one comparison checks which
// timers fired, in which frame and in what order.
class SchedulerTest : public StageTest {
protected:
    // The returned pointer is borrowed. The local reference ends here and the scene keeps the node
    // alive, so removing the node from the scene destroys it unless the test has retained it.
    Node* addNode() {
        auto n = Node::create();
        scene->addChild(n);
        return n.get();
    }

    // Arms `key` on `node`; when it fires it writes "key@frame" and runs `then`.
    void arm(Node* node, const std::string& key, float delay, std::function<void()> then = {}) {
        // `key` and `then` are captured by value because the callback runs after arm has returned.
        // `frame` is read through `this` at firing time, so the entry records when the timer
        // fired, not when it was armed.
        node->scheduleOnce(
            [this, key, then](float) {
                fired.push_back(key + "@" + std::to_string(frame));
                if (then) then();
            },
            delay, key);
    }

    // Runs up to frame `last`, calling the hook of a frame before that frame's tick.
    void runTo(int last) {
        // `last` is an absolute frame number, not a count. The number goes up before the hook and
        // the tick, so the first tick is frame 1 and a timer armed in before[11] already counts
        // frame 11: with 0.5 s, or 30 ticks, it fires in frame 40.
        while (frame < last) {
            ++frame;
            if (auto it = before.find(frame); it != before.end()) it->second();
            director->tick(kFrame);
        }
    }

    // Empties the list as it reads it, so a later call reports only what fired since. The result
    // is "" when nothing fired.
    std::string take() {
        std::string s;
        for (const auto& f : fired)
            s += (s.empty() ? "" : " ") + f;
        fired.clear();
        return s;
    }

    int frame = 0;
    std::vector<std::string> fired;
    // Hooks stay in the map after running, but `frame` only rises, so each runs at most once.
    std::map<int, std::function<void()>> before;
};

TEST_F(SchedulerTest, FiresInTheFrameItComesDue) {
    // The delays ascend, so arming order is also firing order and `expected` can be built in the
    // same loop. The first two share frame 1: even a zero delay waits for a tick.
    const struct {
        float delay;
        int frame;
    } cases[] = {{0.0f, 1}, {1.0f / 60.0f, 1}, {0.1f, 6}, {0.5f, 30}, {1.0f, 60}, {2.0f, 120}};
    Node* node = addNode();
    std::string expected;
    for (const auto& c : cases) {
        // Each timer on this node needs its own key, since arming a key again replaces the pending
        // timer.
        const std::string key = std::to_string(c.delay);
        arm(node, key, c.delay);
        expected += (expected.empty() ? "" : " ") + key + "@" + std::to_string(c.frame);
    }
    float elapsed = 0;
    node->scheduleOnce([&](float e) { elapsed = e; }, 0.5f, "elapsed");
    runTo(150);
    EXPECT_EQ(take(), expected);
    EXPECT_NEAR(elapsed, 0.5f, 1e-4) << "the callback is told how long it waited";
    EXPECT_EQ(director->getScheduler()->pendingCount(), 0u) << "one-shot timers are gone once fired";
}

// Declared early because the two types need each other: RearmCase takes a RearmTest&, and
// RearmTest is parameterized by RearmCase.
class RearmTest;

struct RearmCase {
    const char* what;
    std::function<void(RearmTest&, Node* a, Node* b)> setUp;
    const char* fired;
    // GoogleTest finds this by argument lookup and prints the case's text in its messages instead
    // of raw bytes.
    friend void PrintTo(const RearmCase& c, std::ostream* os) { *os << c.what; }
};

// The using-declarations make the protected helpers public, because the setUp lambdas are written
// outside the class.
class RearmTest : public SchedulerTest, public ::testing::WithParamInterface<RearmCase> {
public:
    using SchedulerTest::arm;
    using SchedulerTest::before;
};

TEST_P(RearmTest, CancelAndRearm) {
    Node* a = addNode();
    Node* b = addNode();
    GetParam().setUp(*this, a, b);
    // Runs well past the last expected firing, frame 60, so that a stray extra one would show up
    // in the string.
    runTo(130);
    EXPECT_EQ(take(), GetParam().fired) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RearmTest,
    ::testing::Values(RearmCase{"cancelled before it is due",
                                [](RearmTest& f, Node* a, Node*) {
                                    f.arm(a, "k", 0.5f);
                                    f.before[10] = [a] { a->unschedule("k"); };
                                },
                                ""},
                      RearmCase{"re-armed before it is due: counts again from the re-arm, fires once",
                                [](RearmTest& f, Node* a, Node*) {
                                    f.arm(a, "k", 0.5f);
                                    f.before[11] = [&f, a] { f.arm(a, "k", 0.5f); };
                                },
                                "k@40"},
                      RearmCase{"cancel, then schedule again (the touch-gate pattern)",
                                [](RearmTest& f, Node* a, Node*) {
                                    f.arm(a, "k", 1.0f);
                                    // Frames 1 to 20 have been counted by now. The new half second
                                    // covers frames 21 to 50, and the old timer would have fired
                                    // in frame 60.
                                    f.before[21] = [&f, a] {
                                        a->unschedule("k");
                                        f.arm(a, "k", 0.5f);
                                    };
                                },
                                "k@50"},
                      RearmCase{"re-armed from its own callback",
                                [](RearmTest& f, Node* a, Node*) {
                                    // The inner arm passes no `then`, so the chain ends at the
                                    // second firing.
                                    f.arm(a, "k", 0.5f, [&f, a] { f.arm(a, "k", 0.5f); });
                                },
                                "k@30 k@60"},
                      RearmCase{"keys are per target and per name",
                                [](RearmTest& f, Node* a, Node* b) {
                                    f.arm(a, "k", 0.5f);
                                    f.arm(a, "other", 0.5f);
                                    // Entries don't name the node: the "k@30" expected below comes
                                    // from `b`, and "k@40" from the re-armed timer on `a`.
                                    f.arm(b, "k", 0.5f);
                                    f.before[11] = [&f, a] { f.arm(a, "k", 0.5f); };
                                },
                                "other@30 k@30 k@40"},
                      RearmCase{"cancelled by a timer that fires earlier in the same frame",
                                [](RearmTest& f, Node* a, Node* b) {
                                    // Both are due in frame 30, so the cancel must take effect on
                                    // a timer already due in the frame being processed.
                                    f.arm(a, "first", 0.5f, [b] { b->unschedule("second"); });
                                    f.arm(b, "second", 0.5f);
                                },
                                "first@30"},
                      RearmCase{"re-armed by a timer that fires earlier in the same frame",
                                [](RearmTest& f, Node* a, Node* b) {
                                    f.arm(a, "first", 0.5f, [&f, b] { f.arm(b, "second", 0.5f); });
                                    f.arm(b, "second", 0.5f);
                                },
                                "first@30 second@60"}),
    salon_test::NameByWhat());

TEST_F(SchedulerTest, PausedWhileTheTargetIsOffTheStage) {
    // Armed before it enters the stage, as a scene's init does: counts from the entrance.
    auto waiting = Node::create();
    arm(waiting.get(), "waiting", 0.5f);
    runTo(60);
    EXPECT_EQ(take(), "");
    EXPECT_TRUE(waiting->isScheduled("waiting"));
    // Added after frame 60's tick, so the 30 ticks are frames 61 to 90.
    scene->addChild(waiting);
    runTo(100);
    EXPECT_EQ(take(), "waiting@90");

    // Taken off mid-way: the time already counted is kept.
    Node* away = addNode();
    arm(away, "away", 0.5f);
    // Removal drops the scene's reference, so retain keeps the node alive while it is away.
    // Passing false skips the cleanup, which would drop its timers.
    before[111] = [away] {
        away->retain();
        away->removeFromParentAndCleanup(false);
    };
    before[200] = [this, away] {
        scene->addChild(away);
        // Released only after addChild, when the scene holds a reference again.
        away->release();
    };
    runTo(250);
    EXPECT_EQ(take(), "away@219") << "10 frames before it left, 20 after it came back";
}

TEST_F(SchedulerTest, TimersDieWithTheirTarget) {
    struct Case {
        const char* what;
        std::function<void(RefPtr<Node>&)> kill;
    } cases[] = {
        {"removed with cleanup", [](RefPtr<Node>& n) { n->removeFromParent(); }},
        {"released without cleanup",
         [](RefPtr<Node>& n) {
             n->removeFromParentAndCleanup(false);
             n.reset();
         }},
        {"all callbacks unscheduled", [](RefPtr<Node>& n) { n->unscheduleAllCallbacks(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This reference outlives the removal in the first case, so there it is cleanup that drops
        // the timers, not destruction.
        RefPtr<Node> node = Node::create();
        scene->addChild(node);
        arm(node.get(), "a", 0.2f);
        arm(node.get(), "b", 0.5f);
        // Relative to `frame`, which carries on from case to case. Five ticks leave both timers
        // pending (due after 12 and 30), and 60 more pass both due times.
        runTo(frame + 5);
        c.kill(node);
        runTo(frame + 60);
        EXPECT_EQ(take(), "");
        EXPECT_EQ(director->getScheduler()->pendingCount(), 0u);
    }
}

TEST_F(SchedulerTest, ACallbackMayDestroyNodesWithTimersDueInTheSameFrame) {
    Node* self = addNode();
    Node* other = addNode();
    Node* bystander = addNode();
    arm(self, "self", 0.5f, [self, other] {
        other->removeFromParent();
        self->removeFromParent(); // destroys the node whose callback is running
    });
    arm(other, "other", 0.5f);
    // Due in the same frame on the node destroyed by the first callback, so it must not fire
    // either.
    arm(self, "self-later", 0.5f);
    arm(bystander, "bystander", 0.5f);
    runTo(40);
    EXPECT_EQ(take(), "self@30 bystander@30");
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, TimersDueInOneFrameFireInTheOrderTheyWereArmed) {
    Node* a = addNode();
    Node* b = addNode();
    arm(b, "b1", 0.5f);
    arm(a, "a1", 0.5f);
    arm(b, "b2", 0.5f);
    arm(a, "a2", 0.5f);
    arm(b, "b1", 0.5f); // re-armed in the same frame: now the last
    // Armed by a callback, even with no delay, a timer waits for the next frame.
    arm(a, "a3", 0.5f, [this, a] { arm(a, "next", 0.0f); });
    runTo(40);
    EXPECT_EQ(take(), "a1@30 b2@30 a2@30 b1@30 a3@30 next@31");
}

} // namespace
} // namespace engine::testing
