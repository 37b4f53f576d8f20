// Actions as the game uses them: end values and timing at 60 frames a second, running counts,
// easing curves, the cardinal spline, loops that stay in step, and nodes removed by their own
// actions.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/action_manager.h"
#include "engine/actions/actions.h"
#include "engine/scene/node.h"
#include "stage_fixture.h"

namespace engine::testing {
namespace {

using MakeAction = std::function<RefPtr<Action>()>;
using NodeCheck = std::function<void(const Node&)>;

// Adds a frame counter to the stage, so that a callback can record the frame it fires in.
class ActionsTest : public StageTest {
protected:
    // The parent holds the node once this returns, so the plain pointer is good for as long as the
    // node stays attached.
    Node* addNode(Node* parent = nullptr) {
        auto n = Node::create();
        (parent ? parent : scene)->addChild(n);
        return n.get();
    }
    // The frames ticked since the stage was set up; callbacks note it.
    int frame = 0;
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the tick, so a callback in the first tick reads 1 and not 0.
            ++frame;
            director->tick(kFrame);
        }
    }
};

// --- End values and the frame an action ends in ----------------------------------------------

struct EndCase {
    const char* what;
    std::function<void(Node&)> setup;
    // A factory rather than a ready action: the action is built after setup has put the node in
    // its starting state.
    MakeAction make;
    int frames; // the frame (at 60 a second) in which it ends and stops counting
    NodeCheck check;
};

// Each case ticks to one frame before the end, where the action must still count, then one frame
// more, where it must be gone. The float checks are exact, so an action has to land on its target
// and not merely close to it.
TEST_F(ActionsTest, EndsExactlyAtItsValueInTheFrameItsTimeIsUp) {
    // Frames are seconds times 60: 0.2 s is 12, 0.8 s is 48, 1.5 s is 90; a zero-length action
    // still takes 1. The two turning kinds differ in what they leave behind: a rotate-to from 350
    // to 10 must read 10, while a rotate-by of 360 from 10 must read 370, not wrapped.
    const std::vector<EndCase> cases = {
        {"move-to", [](Node& n) { n.setPosition(0.37f, 3.0f); },
         [] {
             return MoveTo::create(0.5f, {0.1f, 0.2f});
         },
         30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(0.1f, 0.2f)); }},
        {"move-by", [](Node& n) { n.setPosition(1.5f, 2.5f); },
         [] {
             // 1.5 + 10.25 = 11.75 and 2.5 - 5.5 = -3; all these values are exact in binary, so
             // the sum carries no rounding.
             return MoveBy::create(0.25f, {10.25f, -5.5f});
         },
         15, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(11.75f, -3.0f)); }},
        {"scale-to one value", [](Node& n) { n.setScale(0.37f); }, [] { return ScaleTo::create(0.3f, 1.0f); },
         18,
         [](const Node& n) {
             // A single scale value has to reach both axes.
             EXPECT_EQ(n.getScaleX(), 1.0f);
             EXPECT_EQ(n.getScaleY(), 1.0f);
         }},
        {"scale-to down", [](Node& n) { n.setScale(3.0f); }, [] { return ScaleTo::create(0.2f, 0.3f); }, 12,
         [](const Node& n) { EXPECT_EQ(n.getScaleY(), 0.3f); }},
        {"scale-to x and y (mirror)", [](Node&) {}, [] { return ScaleTo::create(0.2f, -1.0f, 1.0f); }, 12,
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), -1.0f);
             EXPECT_EQ(n.getScaleY(), 1.0f);
         }},
        {"scale-to 0 at once", [](Node&) {}, [] { return ScaleTo::create(0.0f, 0.0f); }, 1,
         [](const Node& n) { EXPECT_EQ(n.getScaleX(), 0.0f); }},
        {"rotate-to one angle sets both", [](Node& n) { n.setRotationSkewX(3.0f); },
         [] { return RotateTo::create(0.2f, 0.37f); }, 12,
         [](const Node& n) {
             // Setup turns the x angle alone, so the two angles start apart and must still both
             // end at 0.37.
             EXPECT_EQ(n.getRotationSkewX(), 0.37f);
             EXPECT_EQ(n.getRotationSkewY(), 0.37f);
         }},
        {"rotate-to x and y angles", [](Node& n) { n.setRotation(4.0f); },
         [] { return RotateTo::create(0.2f, 12.5f, 0.0f); }, 12,
         [](const Node& n) {
             EXPECT_EQ(n.getRotationSkewX(), 12.5f);
             EXPECT_EQ(n.getRotationSkewY(), 0.0f);
         }},
        {"rotate-to across 0", [](Node& n) { n.setRotation(350.0f); },
         [] { return RotateTo::create(0.2f, 10.0f); }, 12,
         [](const Node& n) { EXPECT_EQ(n.getRotationSkewX(), 10.0f); }},
        {"rotate-by a whole turn", [](Node& n) { n.setRotation(10.0f); },
         [] { return RotateBy::create(1.0f, 360.0f); }, 60,
         [](const Node& n) { EXPECT_EQ(n.getRotationSkewY(), 370.0f); }},
        {"jump-to", [](Node& n) { n.setPosition(60, 1190); },
         [] {
             // The arc's height of 50 must have fallen back to nothing at the end, or the node
             // would rest above its target.
             return JumpTo::create(0.8f, {607, 368}, 50, 1);
         },
         48, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(607, 368)); }},
        {"fade-in", [](Node& n) { n.setOpacity(0); }, [] { return FadeIn::create(0.5f); }, 30,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"fade-out", [](Node&) {}, [] { return FadeOut::create(0.5f); }, 30,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"fade-to", [](Node&) {}, [] { return FadeTo::create(0.3f, 150); }, 18,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 150); }},
        {"delay", [](Node& n) { n.setPosition(5, 6); }, [] { return DelayTime::create(0.5f); }, 30,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(5, 6)); }},
        {"elastic ease-out of a scale-to", [](Node& n) { n.setScale(0.0f); },
         [] { return EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 1.0f); }, 60,
         [](const Node& n) { EXPECT_EQ(n.getScaleX(), 1.0f); }},
        {"elastic ease-in-out of a move-to", [](Node& n) { n.setPosition(-500, 0); },
         [] {
             // This rests on the curve giving exactly 1 at its end, which the EaseCurves test
             // checks. The 0.5 after the move is the curve's parameter, not a time.
             return EaseElasticInOut::create(MoveTo::create(0.5f, {0, 0}), 0.5f);
         },
         30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(0, 0)); }},
        {"elastic ease-in of a scale-to", [](Node&) {},
         [] { return EaseElasticIn::create(ScaleTo::create(0.2f, 0.9f), 0.2f); }, 12,
         [](const Node& n) { EXPECT_EQ(n.getScaleY(), 0.9f); }},
        {"rate ease-out of a move-to", [](Node&) {},
         [] {
             return EaseOut::create(MoveTo::create(0.5f, {0.7f, 0.3f}), 2.5f);
         },
         30, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(0.7f, 0.3f)); }},
        {"cardinal spline", [](Node&) {},
         [] {
             // The spline's end is its last point; the middle one is passed on the way.
             return CardinalSplineTo::create(1.5f, {{10, 10}, {200, 50}, {90.5f, 300.25f}}, 1.0f);
         },
         90, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(90.5f, 300.25f)); }},
        {"sequence of a scale-to and a move-to", [](Node&) {},
         [] {
             // 12 frames of scaling and 18 of moving make 30. The scale is checked too, since the
             // first child's end value must hold while the second runs.
             return Sequence::create(ScaleTo::create(0.2f, 1.1f), MoveTo::create(0.3f, {3.3f, 4.4f}));
         },
         30,
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 1.1f);
             EXPECT_EQ(n.getPosition(), Vec2(3.3f, 4.4f));
         }},
        {"repeat of a move-by", [](Node&) {},
         [] {
             // Three rounds of 15 frames make 45, and three steps of 10 make 30.
             return Repeat::create(MoveBy::create(0.25f, {10, 0}), 3);
         },
         45, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(30, 0)); }},
        {"spawn of a move-to and a shorter fade", [](Node&) {},
         [] {
             // The fade is done at frame 15 but the spawn lasts as long as its longest child, to
             // frame 30, with the opacity staying at 100 meanwhile.
             return Spawn::create(MoveTo::create(0.5f, {7, 8}), FadeTo::create(0.25f, 100));
         },
         30,
         [](const Node& n) {
             EXPECT_EQ(n.getPosition(), Vec2(7, 8));
             EXPECT_EQ(n.getOpacity(), 100);
         }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = addNode();
        c.setup(*n);
        n->runAction(c.make());
        // For a case of 1 frame this ticks nothing, so the action must count from the moment it is
        // started.
        tick(c.frames - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "one frame before the end";
        tick();
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "in the frame it ends";
        c.check(*n);
        // Further frames show that nothing goes on changing the value after the end.
        tick(5);
        c.check(*n); // and it stays there
    }
}

// --- Values on the way -------------------------------------------------------------------------

struct MidwayCase {
    const char* what;
    std::function<void(Node&)> setup;
    MakeAction make;
    int frames; // checked after this many frames
    NodeCheck check;
};

// Looks at actions partway, where most results are interpolated; the small tolerance allows for
// the rounding that builds up over the frames.
TEST_F(ActionsTest, GoesTheWayTheGameExpects) {
    // The fade-in from 254 has 1 step to go: after 29 of 30 frames it is at about 254.97 and must
    // read 254, so the opacity is cut down and not rounded up.
    const std::vector<MidwayCase> cases = {
        {"move-to is halfway at half time", [](Node&) {},
         [] {
             return MoveTo::create(1.0f, {100, -50});
         },
         30,
         [](const Node& n) {
             EXPECT_NEAR(n.getPositionX(), 50, 0.01);
             EXPECT_NEAR(n.getPositionY(), -25, 0.01);
         }},
        {"jump-to is at its height halfway through one jump", [](Node& n) { n.setPosition(0, 100); },
         [] {
             // Start and target are the same point, so the arc is the whole movement: 100 + 100 =
             // 200 at the top.
             return JumpTo::create(1.0f, {0, 100}, 100, 1);
         },
         30, [](const Node& n) { EXPECT_NEAR(n.getPositionY(), 200, 0.01); }},
        {"jump-to with two jumps is down between them", [](Node&) {},
         [] {
             return JumpTo::create(1.0f, {40, 0}, 80, 2);
         },
         30,
         [](const Node& n) {
             // Each jump takes 30 frames, so at frame 30 the node is on the ground, halfway along
             // the 40.
             EXPECT_NEAR(n.getPositionX(), 20, 0.01);
             EXPECT_NEAR(n.getPositionY(), 0, 0.01);
         }},
        {"jump-to with two jumps is up in the first", [](Node&) {},
         [] {
             // Frame 15 is the middle of the first jump, where the arc reaches its full 80.
             return JumpTo::create(1.0f, {40, 0}, 80, 2);
         },
         15, [](const Node& n) { EXPECT_NEAR(n.getPositionY(), 80, 0.01); }},
        {"rotate-to turns the shorter way across 0", [](Node& n) { n.setRotation(350.0f); },
         [] { return RotateTo::create(1.0f, 10.0f); }, 30,
         [](const Node& n) { EXPECT_NEAR(std::remainder(n.getRotationSkewX(), 360.0f), 0.0f, 0.01); }},
        {"rotate-to turns the shorter way across 180", [](Node& n) { n.setRotation(-170.0f); },
         [] { return RotateTo::create(1.0f, 170.0f); }, 30,
         [](const Node& n) {
             // From -170 to 170 the short way is 20 degrees down, so halfway is -180. Taking 180
             // off and folding by 360 lets 180 and -180 both pass; the long way round would be at
             // 0 and fail.
             EXPECT_NEAR(std::remainder(n.getRotationSkewY() - 180.0f, 360.0f), 0.0f, 0.01);
         }},
        {"rotate-to x and y angles turn separately", [](Node&) {},
         [] { return RotateTo::create(1.0f, 20.0f, -10.0f); }, 30,
         [](const Node& n) {
             // Each axis has its own path: half of 20 is 10, half of -10 is -5.
             EXPECT_NEAR(n.getRotationSkewX(), 10, 0.01);
             EXPECT_NEAR(n.getRotationSkewY(), -5, 0.01);
         }},
        {"scale-to mirrors through 0", [](Node&) {}, [] { return ScaleTo::create(1.0f, -1.0f, 1.0f); }, 45,
         [](const Node& n) { EXPECT_NEAR(n.getScaleX(), -0.5f, 0.01); }},
        {"a fade-in from 254 stays at 254 until it ends", [](Node& n) { n.setOpacity(254); },
         [] { return FadeIn::create(0.5f); }, 29, [](const Node& n) { EXPECT_EQ(n.getOpacity(), 254); }},
        {"a fade-out is half way at half time", [](Node&) {}, [] { return FadeOut::create(1.0f); }, 30,
         [](const Node& n) { EXPECT_NEAR(n.getOpacity(), 128, 1); }},
        {"a spawn's shorter child ends exactly in its own time", [](Node&) {},
         [] {
             return Spawn::create(MoveBy::create(0.25f, {10, 0}), ScaleTo::create(0.5f, 2.0f));
         },
         15,
         [](const Node& n) {
             // The move ended in this very frame and is compared exactly; the scale is halfway
             // from 1 to 2.
             EXPECT_EQ(n.getPositionX(), 10.0f);
             EXPECT_NEAR(n.getScaleX(), 1.5f, 0.01);
         }},
        {"moves by add up", [](Node&) {},
         [] {
             // Both moves act on one node at once. Each has to add its own change to the position:
             // if either wrote a whole position, it would wipe out the other's axis.
             return Spawn::create(MoveBy::create(1.0f, {100, 0}), MoveBy::create(0.5f, {0, 40}));
         },
         45,
         [](const Node& n) {
             // After 45 frames the long move is at 75 of 100 and the short one has been finished
             // since frame 30.
             EXPECT_NEAR(n.getPositionX(), 75, 0.01);
             EXPECT_NEAR(n.getPositionY(), 40, 0.01);
         }},
        {"a repeated move-by carries on from where the last round ended", [](Node&) {},
         [] {
             // 75 frames are two and a half rounds of 30, so 10 + 10 + 5 = 25; a round that
             // started again from the first position would give 5.
             return Repeat::create(MoveBy::create(0.5f, {10, 0}), 4);
         },
         75, [](const Node& n) { EXPECT_NEAR(n.getPositionX(), 25, 0.01); }},
        {"rate ease-out runs ahead", [](Node&) {},
         [] {
             // At a quarter of the time with rate 2 the curve gives the square root of 0.25, which
             // is 0.5, hence 50.
             return EaseOut::create(MoveTo::create(1.0f, {100, 0}), 2.0f);
         },
         15, [](const Node& n) { EXPECT_NEAR(n.getPositionX(), 50, 0.01); }},
        {"rate ease-in-out starts slowly", [](Node&) {},
         [] {
             // The first half of this curve is 0.5 * (2t)^rate: t = 0.25 and rate 2 give 0.5 *
             // 0.25 = 0.125, hence 12.5.
             return EaseInOut::create(MoveTo::create(1.0f, {100, 0}), 2.0f);
         },
         15, [](const Node& n) { EXPECT_NEAR(n.getPositionX(), 12.5, 0.01); }},
        {"elastic ease-out overshoots", [](Node&) {},
         [] {
             // Frame 6 is t = 0.1, where the curve gives 1.25: a quarter of the way beyond the
             // target.
             return EaseElasticOut::create(MoveTo::create(1.0f, {100, 0}), 0.3f);
         },
         6, [](const Node& n) { EXPECT_NEAR(n.getPositionX(), 125, 0.01); }},
        {"elastic ease-in swings back first", [](Node&) {},
         [] {
             // Frame 54 is t = 0.9, the mirror image of the overshoot: 1 - 1.25 = -0.25, so the
             // node is behind its start.
             return EaseElasticIn::create(MoveTo::create(1.0f, {100, 0}), 0.3f);
         },
         54, [](const Node& n) { EXPECT_NEAR(n.getPositionX(), -25, 0.01); }},
    };
    for (const MidwayCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = addNode();
        c.setup(*n);
        n->runAction(c.make());
        // The actions are not stopped afterwards. Earlier nodes move on during later cases, which
        // does no harm as each check reads its own node.
        tick(c.frames);
        c.check(*n);
    }
}

// --- When callbacks fire -----------------------------------------------------------------------

struct TimingCase {
    const char* what;
    // Builds the action; note(name) makes a callback that records "name@frame".
    std::function<RefPtr<Action>(const std::function<RefPtr<CallFunc>(const char*)>& note)> make;
    // Longer than the last expected callback, so one that fires too often shows up as well.
    int frames;
    // The records in firing order, separated by single spaces.
    const char* expected;
};

// A callback takes no time of its own: it fires in the frame in which the time before it is used
// up, and whatever follows it starts in that same frame.
TEST_F(ActionsTest, CallbacksFireInTheFrameTheyAreReached) {
    using Note = std::function<RefPtr<CallFunc>(const char*)>;
    const std::vector<TimingCase> cases = {
        {"a 0.5 s delay, then a callback",
         [](const Note& note) { return Sequence::create(DelayTime::create(0.5f), note("A")); }, 40, "A@30"},
        {"a sequence that starts with a callback, and two in a row",
         [](const Note& note) {
             // The leading callback fires in frame 1 without costing a frame: the delay starts
             // there too and is over at frame 30, not 31.
             return Sequence::create(note("A"), DelayTime::create(0.5f), note("B"), note("C"));
         },
         40, "A@1 B@30 C@30"},
        {"callbacks between moves fire when the move before ends",
         [](const Note& note) {
             return Sequence::create(MoveBy::create(0.25f, {1, 0}), note("A"), note("B"),
                                     MoveBy::create(0.25f, {1, 0}), note("C"));
         },
         40, "A@15 B@15 C@30"},
        {"a sequence of callbacks only fires them all in the first frame",
         [](const Note& note) { return Sequence::create(note("A"), note("B"), note("C")); }, 5,
         "A@1 B@1 C@1"},
        {"a zero delay, then a spawn of an eased move and a callback (it plays as the move starts)",
         [](const Note& note) {
             // Neither the zero delay nor the spawn uses up a frame, so the callback fires in
             // frame 1 while the move beside it plays for a second.
             return Sequence::create(
                 DelayTime::create(0.0f),
                 Spawn::create(EaseElasticInOut::create(MoveTo::create(1.0f, {0, 0}), 1.0f), note("A")));
         },
         70, "A@1"},
        {"a repeat of a delay and a callback",
         [](const Note& note) {
             // 100 frames would have room for more rounds; the missing record at frame 60 shows
             // that the repeat stops after three.
             return Repeat::create(Sequence::create(DelayTime::create(0.25f), note("A")), 3);
         },
         100, "A@15 A@30 A@45"},
        {"a repeat-forever of a callback and a delay fires as each round begins",
         [](const Note& note) {
             // A round ends and the next begins within one frame, so the second record is at 30
             // and not 31. The run stops before the round that begins at 120.
             return RepeatForever::create(Sequence::create(note("A"), DelayTime::create(0.5f)));
         },
         95, "A@1 A@30 A@60 A@90"},
        {"a callback on its own fires in the next frame", [](const Note& note) { return note("A"); }, 3,
         "A@1"},
        {"a callback after an animation-length delay in a longer spawn",
         [](const Note& note) {
             // 0.2 s is 12 frames; the longer child beside the sequence must not hold the callback
             // back.
             return Spawn::create(DelayTime::create(1.0f),
                                  Sequence::create(DelayTime::create(0.2f), note("A")));
         },
         70, "A@12"},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string heard;
        // The frame counter runs on through all cases, so the recorded frames are taken relative
        // to this one.
        const int start = frame;
        // The callbacks keep references to heard and start, which live for one turn of this loop.
        Note note = [&](const char* name) {
            return CallFunc::create([&heard, &start, this, name] {
                heard += (heard.empty() ? "" : " ") + std::string(name) + "@" + std::to_string(frame - start);
            });
        };
        Node* n = addNode();
        n->runAction(c.make(note));
        tick(c.frames);
        EXPECT_EQ(heard, c.expected);
        // The repeat-forever would go on firing into the next case, after the strings it refers to
        // are gone; removing the node ends it.
        n->removeFromParent();
    }
}

// --- Running counts --------------------------------------------------------------------------

struct CountCase {
    const char* what;
    // All of them are started on the same node before the first tick.
    std::vector<MakeAction> actions;
    // The frames must be in rising order, since the test ticks by the difference from the entry
    // before. Frame 0 means started but not yet ticked.
    std::vector<std::pair<int, size_t>> counts; // after frame f, this many run
};

TEST_F(ActionsTest, CountsRunningActionsAsTheGameSeesThem) {
    const std::vector<CountCase> cases = {
        {"a sequence counts as one until its last child ends",
         {[] {
             // Two moves of 30 frames: the change of child at 30 must not show in the count, and
             // the callback at the end adds no frame, so the count falls to 0 at 60.
             return Sequence::create(MoveBy::create(0.5f, {1, 0}), ScaleTo::create(0.5f, 2),
                                     CallFunc::create([] {}));
         }},
         {{0, 1}, {1, 1}, {30, 1}, {59, 1}, {60, 0}}},
        {"a repeat counts as one through all its rounds",
         {[] {
             // Frame 15 is the seam between two rounds, where the count must not drop for a
             // moment.
             return Repeat::create(MoveBy::create(0.25f, {1, 0}), 3);
         }},
         {{0, 1}, {15, 1}, {44, 1}, {45, 0}}},
        {"a spawn counts as one until its longest child ends",
         {[] {
             // The fade is over at frame 15, yet the spawn as a whole still counts until frame 30.
             return Spawn::create(MoveBy::create(0.5f, {1, 0}), FadeOut::create(0.25f));
         }},
         {{15, 1}, {29, 1}, {30, 0}}},
        {"a repeat-forever never finishes",
         {[] {
             // A round lasts 12 frames, so 3000 frames cover 250 rounds.
             return RepeatForever::create(
                 Sequence::create(MoveBy::create(0.1f, {1, 0}), DelayTime::create(0.1f)));
         }},
         {{1, 1}, {600, 1}, {3000, 1}}},
        {"separate actions count separately and stop counting as each ends",
         {[] {
              // Three actions start. The lone callback is gone after frame 1, the move after 15,
              // and the delay after 30 together with the zero-length fade behind it.
              return MoveBy::create(0.25f, {1, 0});
          },
          [] { return Sequence::create(DelayTime::create(0.5f), FadeIn::create(0.0f)); },
          [] { return CallFunc::create([] {}); }},
         {{0, 3}, {1, 2}, {14, 2}, {15, 1}, {29, 1}, {30, 0}}},
        {"a zero-length action ends in the first frame",
         {[] { return ScaleTo::create(0.0f, 0.0f); }},
         {{0, 1}, {1, 0}}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = addNode();
        for (const MakeAction& make : c.actions)
            n->runAction(make());
        int at = 0;
        for (const auto& [f, count] : c.counts) {
            // With entries 1 and 30 this ticks 29 times, so each count is read after exactly f
            // frames.
            tick(f - at);
            at = f;
            EXPECT_EQ(n->getNumberOfRunningActions(), count) << "after frame " << f;
        }
        n->removeFromParent();
    }
    // One case runs a repeat-forever that would still be counted here if removing its node had not
    // taken it along.
    EXPECT_EQ(director->getActionManager()->actionCount(), 0u)
        << "removed nodes take their actions with them";
}

TEST_F(ActionsTest, WaitsWhileItsNodeIsOffTheStage) {
    // The test keeps its own reference, so the node outlives its removal from the scene below.
    auto n = Node::create();
    n->runAction(MoveBy::create(0.5f, {30, 0}));
    tick(30);
    // Compared exactly: 30 frames would have finished the move, so any progress off the stage
    // would show.
    EXPECT_EQ(n->getPositionX(), 0.0f) << "not on the stage yet";
    scene->addChild(n);
    tick(15);
    EXPECT_NEAR(n->getPositionX(), 15.0f, 0.01);
    scene->removeChild(n.get(), false); // off the stage, not cleaned up: it waits
    tick(30);
    EXPECT_NEAR(n->getPositionX(), 15.0f, 0.01);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene->addChild(n);
    // The 15 frames before the removal and these 15 make up the 0.5 s. The 30 frames off the stage
    // in between must not count.
    tick(15);
    EXPECT_EQ(n->getPositionX(), 30.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// Stops one action by its pointer and the other by its tag, both at half time.
TEST_F(ActionsTest, StoppingLeavesTheNodeWhereItWas) {
    Node* n = addNode();
    Action* move = n->runAction(MoveTo::create(1.0f, {100, 0}));
    Action* fade = n->runAction(FadeOut::create(1.0f));
    fade->setTag(7);
    tick(30);
    n->stopAction(move);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // Read after stopping, so the test asks that nothing changes from here on, whatever the
    // halfway values are.
    const Vec2 at = n->getPosition();
    const uint8_t opacity = n->getOpacity();
    // 30 + 40 frames go past the 60 both actions needed, so one still running would have reached
    // its end value.
    tick(40);
    EXPECT_EQ(n->getPosition(), at);
    EXPECT_EQ(n->getOpacity(), opacity);
}

// --- Easing curves -----------------------------------------------------------------------------

struct CurveCase {
    const char* what;
    float (*curve)(float, float);
    // parameter is the curve's second argument: the period for the elastic curves, the exponent
    // for the rate curves.
    float t, parameter, expected;
};

TEST(EaseCurves, PassThroughTheirKnownPoints) {
    // The points check each other: elastic in is 1 minus elastic out at the mirrored time, so 1.25
    // at 0.1 goes with -0.25 at 0.9. For the rate curves, 0.125 with rate 3 gives its cube root
    // 0.5, and in-out at 0.75 with rate 2 gives 1 - 0.5 * 0.5^2 = 0.875.
    const CurveCase cases[] = {
        {"elastic out", ease::elasticOut, 0.1f, 0.3f, 1.25f},
        {"elastic out", ease::elasticOut, 0.5f, 0.3f, 1.015625f},
        {"elastic in", ease::elasticIn, 0.9f, 0.3f, -0.25f},
        {"elastic in", ease::elasticIn, 0.5f, 0.3f, -0.015625f},
        {"elastic in-out", ease::elasticInOut, 0.25f, 1.0f, -0.015625f},
        {"elastic in-out", ease::elasticInOut, 0.75f, 1.0f, 1.015625f},
        {"elastic in-out", ease::elasticInOut, 0.5f, 1.0f, 0.5f},
        {"rate out", ease::rateOut, 0.25f, 2.0f, 0.5f},
        {"rate out", ease::rateOut, 0.125f, 3.0f, 0.5f},
        {"rate in-out", ease::rateInOut, 0.25f, 2.0f, 0.125f},
        {"rate in-out", ease::rateInOut, 0.75f, 2.0f, 0.875f},
        {"rate in-out", ease::rateInOut, 0.5f, 3.0f, 0.5f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(c.curve(c.t, c.parameter), c.expected, 1e-5)
            << c.what << " at " << c.t << ", parameter " << c.parameter;
    }
    // The ends must be exact for each parameter tried, with no tolerance: eased actions rely on
    // this to land on their target.
    for (auto curve :
         {ease::elasticIn, ease::elasticOut, ease::elasticInOut, ease::rateOut, ease::rateInOut}) {
        for (float p : {0.2f, 0.45f, 0.8f, 1.0f, 2.0f}) {
            EXPECT_EQ(curve(0.0f, p), 0.0f);
            EXPECT_EQ(curve(1.0f, p), 1.0f);
        }
    }
}

// --- Cardinal spline -------------------------------------------------------------------------

// Distance from p to the segment a-b.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    // a and b must differ, as the squared length divides below.
    const Vec2 ab = b - a;
    // The share of the way from a to b nearest to p, held to the segment. For a = (0, 0), b = (10,
    // 0) and p = (15, 0) it is 1.5, cut to 1, so the distance is 5 and not 0.
    const float along = std::clamp((p - a).dot(ab) / ab.lengthSquared(), 0.0f, 1.0f);
    return p.distance(a + ab * along);
}

// A cardinal spline's tangents shrink as the tension rises and vanish at 1, leaving straight
// lines. Tension 0 runs as the counter-case.
TEST_F(ActionsTest, SplineWithTensionOneRunsStraightFromPointToPoint) {
    const std::vector<Vec2> path = {{100, 100}, {400, 120}, {380, 500}, {90, 450}};
    for (float tension : {1.0f, 0.0f}) {
        SCOPED_TRACE(tension);
        Node* n = addNode();
        n->runAction(CardinalSplineTo::create(1.5f, path, tension)); // 30 frames a stretch
        float furthestOff = 0.0f;
        for (int f = 1; f <= 90; ++f) {
            tick();
            // Taking 1 off keeps frame 30, which arrives at the second point, in the stretch that
            // ends there: frames 1 to 30 give 0, 31 to 60 give 1, 61 to 90 give 2.
            const size_t stretch = static_cast<size_t>(std::min((f - 1) / 30, 2));
            furthestOff =
                std::max(furthestOff, distanceToSegment(n->getPosition(), path[stretch], path[stretch + 1]));
            // Every 30th frame lands on a point whatever the tension: frame 60 on path[2].
            if (f % 30 == 0) {
                EXPECT_NEAR(n->getPosition().distance(path[static_cast<size_t>(f / 30)]), 0.0f, 0.01)
                    << "through the points";
            }
        }
        EXPECT_EQ(n->getPosition(), path.back());
        if (tension == 1.0f) {
            EXPECT_LT(furthestOff, 0.01f) << "straight segments";
        } else {
            // Also proves that the measurement can tell a curve from a straight line, so the small
            // distance above means something.
            EXPECT_GT(furthestOff, 10.0f) << "a looser spline bows out between the points";
        }
    }
}

// --- Long loops --------------------------------------------------------------------------------

TEST_F(ActionsTest, LoopStaysInStepWithTheClockForAMinute) {
    // Moves of 0.31 s and 0.45 s, and rounds of 0.76 s, end partway through frames; what comes
    // next starts with the rest of that frame, so after a minute the node is where the clock says.
    Node* n = addNode();
    n->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.31f, {10, 0}), MoveBy::create(0.45f, {-10, 0}))));
    // Summed in double beside the actions, as an independent measure of the time that has passed.
    double clock = 0.0;
    for (int f = 1; f <= 3600 + 20; ++f) {
        tick();
        clock += kFrame;
        // Samples every 7.5 s and once more at frame 3620, about 60.33 s.
        if (f % 450 != 0 && f != 3620) continue;
        const double phase = std::fmod(clock, 0.76);
        // At frame 450 the clock shows 7.5 s; nine rounds take 6.84 s, so the phase is 0.66 and
        // the node is on its way back at 10 - 10 * 0.35 / 0.45, about 2.22.
        const double expected = phase < 0.31 ? 10.0 * phase / 0.31 : 10.0 - 10.0 * (phase - 0.31) / 0.45;
        // A single lost millisecond would shift the node by 0.02 to 0.03, far beyond this
        // tolerance, so leftovers of frames must be carried on in full.
        EXPECT_NEAR(n->getPositionX(), expected, 1e-3) << "after frame " << f;
    }
}

TEST_F(ActionsTest, DropLoopComesBackToItsStartEveryRound) {
    // The spa's drop: slides down and shrinks away, then jumps back up and starts again.
    Node* n = addNode();
    n->setPosition(300, 400);
    n->setScale(0.3f);
    // Each round moves by -5, -5 and +10, a net of nothing, so any drift would build up over the
    // ten rounds.
    n->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(ScaleTo::create(1.0f, 0.3f), MoveBy::create(1.0f, {0, -5})),
                         Spawn::create(ScaleTo::create(1.0f, 0.0f), MoveBy::create(1.0f, {0, -5})),
                         MoveBy::create(0.0f, {0, 10}))));
    for (int round = 1; round <= 10; ++round) {
        tick(60);
        // Halfway through a round the first slide is done: 400 - 5 = 395. From the second round
        // on, the scale has also grown back from 0 to 0.3.
        EXPECT_NEAR(n->getPositionY(), 395, 0.01) << "round " << round;
        EXPECT_NEAR(n->getScaleX(), 0.3f, 0.001);
        tick(60);
        // The zero-length jump back runs in the frame that ends the second slide, so the node
        // reads 400 here and not 390.
        EXPECT_NEAR(n->getPositionY(), 400, 0.01) << "round " << round;
        EXPECT_NEAR(n->getScaleX(), 0.0f, 0.001);
    }
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

// --- Nodes removed by their own actions ------------------------------------------------------

// A node that tells when it is destroyed.
class Doomed : public Node {
public:
    // The counter belongs to the test and must outlive the node, which writes to it on
    // destruction.
    static RefPtr<Doomed> create(int* destroyed) { return RefPtr<Doomed>(new Doomed(destroyed)); }
    ~Doomed() override { ++*destroyed_; }

private:
    explicit Doomed(int* destroyed) : destroyed_(destroyed) {}
    int* destroyed_;
};

// --- Actions started by other actions ------------------------------------------------------

TEST_F(ActionsTest, AnActionStartedFromACallbackBeginsInTheNextFrameWhereverItsNodeIs) {
    // A callback on one node starts actions on another: they begin in the next frame whether the
    // other node's actions are stepped before or after the callback's in this one.
    const struct {
        const char* what;
        bool otherFirst; // the other node got its actions before the one with the callback
        bool otherBusy;  // ... and is running one when the callback starts the new ones
        bool stopFirst;  // the callback stops the other node's actions before starting new ones
    } cases[] = {
        {"other node without actions", false, false, false},
        {"other node stepped before", true, true, false},
        {"other node stepped after", false, true, false},
        {"other node stepped after, its actions stopped first", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* caller = addNode();
        Node* other = addNode();
        std::string heard;
        // Makes the recorded frames relative to this case, as the counter is shared by all of
        // them.
        const int start = frame;
        auto note = [&](const char* name) {
            return CallFunc::create([&heard, &start, this, name] {
                heard += (heard.empty() ? "" : " ") + std::string(name) + "@" + std::to_string(frame - start);
            });
        };
        // An endless delay: it keeps the node's list of actions occupied without changing the
        // node.
        auto busy = [] { return RepeatForever::create(DelayTime::create(1.0f)); };
        // Starting it before or after the caller's sequence is what sets the two stepping orders
        // the cases compare.
        if (c.otherBusy && c.otherFirst) other->runAction(busy());
        // Fires in frame 15. other is captured by value; the rest are references into this turn of
        // the loop, so the caller is removed before the turn ends.
        caller->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&, other] {
                                               if (c.stopFirst) other->stopAllActions();
                                               other->runAction(note("B"));
                                               other->runAction(
                                                   Sequence::create(DelayTime::create(0.25f), note("C")));
                                           })));
        if (c.otherBusy && !c.otherFirst) other->runAction(busy());
        tick(40);
        // Started in frame 15, B first runs in frame 16. C's delay of 15 frames covers 16 to 30. A
        // start within the same frame would give B@15 in some of the cases.
        EXPECT_EQ(heard, "B@16 C@30");
        caller->removeFromParent();
        other->removeFromParent();
    }
}

struct RemovalCase {
    const char* what;
    // The node's actions; late() makes a callback that must never fire.
    std::function<std::vector<RefPtr<Action>>(Node* node, const std::function<RefPtr<CallFunc>()>& late)>
        make;
    // The frame in which the node must be destroyed: not one earlier, and not put off to a later
    // one.
    int removedInFrame;
};

// The action that removes the node is itself being stepped at that moment, so the node, its other
// actions and its timer go away underneath the running step.
TEST_F(ActionsTest, NodeRemovedByItsOwnActionIsGoneSafely) {
    using Late = std::function<RefPtr<CallFunc>()>;
    const std::vector<RemovalCase> cases = {
        {"remove-self at the end of a sequence",
         [](Node*, const Late&) {
             return std::vector<RefPtr<Action>>{
                 Sequence::create(DelayTime::create(0.25f), RemoveSelf::create())};
         },
         15},
        {"remove-self in the middle of a sequence",
         [](Node*, const Late& late) {
             // Everything behind the removal must be dropped, including the callback that would be
             // due in the same frame.
             return std::vector<RefPtr<Action>>{Sequence::create(FadeOut::create(0.25f), RemoveSelf::create(),
                                                                 late(), MoveBy::create(1, {1, 1}), late())};
         },
         15},
        {"remove-self inside a repeat-forever, with actions started after it",
         [](Node*, const Late& late) {
             // After the removal the loop must not begin another round. The second action's
             // callback is due in the same frame 30 but comes after it in order, so it must stay
             // silent too.
             return std::vector<RefPtr<Action>>{
                 RepeatForever::create(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create())),
                 Sequence::create(DelayTime::create(0.5f), late()), MoveBy::create(2, {5, 5})};
         },
         30},
        {"a callback that removes the node's parent",
         [](Node* node, const Late& late) {
             // The node goes because its parent does: nothing else holds it. The spawn has a
             // callback due in the same frame 6.
             return std::vector<RefPtr<Action>>{
                 Sequence::create(DelayTime::create(0.1f),
                                  CallFunc::create([node] { node->getParent()->removeFromParent(); }),
                                  late()),
                 Spawn::create(DelayTime::create(1), Sequence::create(DelayTime::create(0.1f), late()))};
         },
         6},
        {"a callback that stops the node's actions and then removes it",
         [](Node* node, const Late& late) {
             return std::vector<RefPtr<Action>>{
                 Sequence::create(DelayTime::create(0.2f), CallFunc::create([node] {
                                      // This stops the very sequence whose callback is running, so
                                      // what follows in it must not fire.
                                      node->stopAllActions();
                                      // A fresh action on a node about to be removed has to go
                                      // with it; the final count of 0 would show one left behind.
                                      node->runAction(MoveBy::create(1, {1, 0}));
                                      node->removeFromParent();
                                  }),
                                  late())};
         },
         12},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.what);
        int holderDestroyed = 0;
        auto holderRef = Doomed::create(&holderDestroyed);
        Node* holder = holderRef.get();
        scene->addChild(holderRef);
        // Drops the test's own reference. With one kept, taking the holder off the stage would not
        // destroy it.
        holderRef.reset();
        int destroyed = 0;
        int lateCalls = 0;
        auto doomed = Doomed::create(&destroyed);
        Node* node = doomed.get();
        holder->addChild(doomed);
        doomed.reset();
        // Due after 60 frames, later than the removal in each case and within the frames ticked
        // afterwards, so a timer that outlived its node would be counted.
        node->scheduleOnce([&lateCalls](float) { ++lateCalls; }, 1.0f, "later");
        Late late = [&lateCalls] { return CallFunc::create([&lateCalls] { ++lateCalls; }); };
        for (auto& a : c.make(node, late))
            node->runAction(a);

        tick(c.removedInFrame - 1);
        EXPECT_EQ(destroyed, 0) << "still there one frame before";
        tick();
        EXPECT_EQ(destroyed, 1) << "destroyed in the frame of its removal";
        // Two more seconds, enough for the timer and the remaining callbacks to fall due.
        tick(120);
        EXPECT_EQ(lateCalls, 0) << "nothing of the node runs after it is gone";
        // The case that removes the parent has already destroyed the holder, which leaves this
        // pointer dangling; the counter tells without touching it.
        if (holderDestroyed == 0) holder->removeFromParent();
    }
    EXPECT_EQ(director->getActionManager()->actionCount(), 0u);
}

} // namespace
} // namespace engine::testing
