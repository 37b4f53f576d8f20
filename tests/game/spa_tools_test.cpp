// The spa's skin-care and finishing tools: the hold tools and their timing, the pimple remover,
// the tweezers and the nose strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "engine/particles/particle_system.h"
#include "spa_fixture.h"

using namespace engine;
using namespace spa;

namespace {

// Plays the spa's single tools by touch and simulated time: a test opens the view, goes to the
// tool's panel step, picks the tool up, leads it to a target and lets time pass. The outcome is
// read from opacities, positions, done flags and the count of sounds played. The tool in hand is
// an index, and -1 means an empty hand.
class SpaToolsTest : public SpaFixture {};

// A hold tool finishes after its time of unbroken overlap; one move off the target starts the
// time again.
struct HoldCase {
    const char* what;
    int step, tool;
    bool overBubble;
    double seconds;
};
const HoldCase kHoldCases[] = {
    {"steamer over the face", 2, kSteamer, false, 2.0},
    {"shiner over the face", 6, kShiner, false, 2.0},
    {"powder over a bubble marker, no pack needed", 6, kPowder, true, 1.0},
};
class SpaHoldTool : public SpaToolsTest, public ::testing::WithParamInterface<HoldCase> {};
INSTANTIATE_TEST_SUITE_P(Spa, SpaHoldTool, ::testing::ValuesIn(kHoldCases), salon_test::NameByWhat{});

TEST_P(SpaHoldTool, FinishesAfterItsTimeOverTheTargetAndStartsAgainWhenItLeaves) {
    const HoldCase& c = GetParam();
    SpaView* view = open();
    goToStep(c.step);
    const Vec2 over = c.overBubble ? kBubbleHomes[5] : view->faceMask(1)->getPosition();
    const Vec2 away{650, 950};
    pickUp(c.tool);
    moveHeldTo(over);
    // For a 2.0 s tool the two stays last 1.7 s and 1.9 s, 3.6 s together but each too short
    // alone, so a timer that only paused off the target would already have finished. The last 0.15
    // s bring the second stay to 2.05 s.
    advance(c.seconds - 0.3);
    moveHeldTo(away); // one event off the target
    moveHeldTo(over);
    advance(c.seconds - 0.1);
    EXPECT_FALSE(view->isToolDone(c.tool)) << "the time started again";
    EXPECT_EQ(view->getCurrentTool(), c.tool);
    advance(0.15);
    EXPECT_TRUE(view->isToolDone(c.tool));
    EXPECT_EQ(view->getCurrentTool(), -1) << "it flies back by itself";
    EXPECT_EQ(effectsPlayed("Sparkle_"), 1u);
    EXPECT_FALSE(view->particlesOf(c.tool)->isActive());
    liftAndSettle();
    EXPECT_EQ(view->panelTool(c.tool)->getOpacity(), 255);
}

TEST_F(SpaToolsTest, LettingAHoldToolGoEarlyLosesItsTime) {
    SpaView* view = open();
    goToStep(2);
    pickUp(kSteamer);
    moveHeldTo(view->faceMask(1)->getPosition());
    // 1.5 s held and 1.0 s after the lift exceed the steamer's 2.0 s, so a timer still running
    // without the finger would show here.
    advance(1.5);
    liftAndSettle();
    advance(1.0);
    EXPECT_FALSE(view->isToolDone(kSteamer));
}

TEST_F(SpaToolsTest, ThePimpleRemoverTreatsEachPimpleOnceAndFinishesOnTheLast) {
    SpaView* view = open();
    goToStep(2);
    pickUp(kPimpleRemover);
    const Size size = view->heldTool(kPimpleRemover)->getContentSize();
    // Leads the tool to pimple i. The target is shifted half a picture right and down, which
    // cancels the grip that holds this tool's picture half a width left of and half a height above
    // the finger.
    auto onPimple = [&](int i) {
        moveHeldTo(view->pimple(i)->getPosition() - Vec2{-size.width / 2, size.height / 2});
    };
    onPimple(0);
    EXPECT_EQ(view->pimple(0)->getOpacity(), 254);
    onPimple(0);
    EXPECT_EQ(effectsPlayed("Pimple push.mp3"), 1u) << "a treated pimple does nothing";
    advance(0.6);
    EXPECT_EQ(view->pimple(0)->getOpacity(), 0);
    EXPECT_EQ(view->pimple(0)->getPictureName(), "SV_PimpleDot4.png");
    // Pimples 1 to 6 bring the count to seven of eight, so the tool has to stay in hand until
    // number 7.
    for (int i = 1; i < 7; ++i)
        onPimple(i);
    EXPECT_FALSE(view->isToolDone(kPimpleRemover));
    EXPECT_EQ(view->getCurrentTool(), kPimpleRemover);
    onPimple(7);
    EXPECT_TRUE(view->isToolDone(kPimpleRemover));
    EXPECT_EQ(view->getCurrentTool(), -1);
    EXPECT_EQ(effectsPlayed("Pimple push.mp3"), 8u);
    liftAndSettle();
    // Done: it does nothing more this visit.
    removePimples();
    EXPECT_EQ(effectsPlayed("Pimple push.mp3"), 8u);
}

TEST_F(SpaToolsTest, TheSixthHairEndsTheTweezersAndTakesTheRestAlong) {
    SpaView* view = open();
    goToStep(2);
    pickUp(kTweezers);
    moveHeldTo(tweezersOnHair(0));
    EXPECT_EQ(view->getPluckedHairs(), 1);
    EXPECT_EQ(view->eyebrowHair(0)->getOpacity(), 254);
    // Within the 0.2 s pinch nothing more is plucked.
    moveHeldTo(tweezersOnHair(1));
    EXPECT_EQ(view->getPluckedHairs(), 1);
    // Once the pinch has run out, the very move refused before counts, so the refusal did not use
    // hair 1 up.
    advance(0.2);
    moveHeldTo(tweezersOnHair(1));
    EXPECT_EQ(view->getPluckedHairs(), 2);
    advance(1.0);
    EXPECT_EQ(view->eyebrowHair(0)->getOpacity(), 0);
    EXPECT_FLOAT_EQ(view->eyebrowHair(0)->getPositionY(), kEyebrowHairs[0].y - 200);
    lift();
    advance(0.6);
    // The count goes on over the next hold of the tweezers.
    pickUp(kTweezers);
    for (int i = 2; i < 5; ++i) {
        moveHeldTo(tweezersOnHair(i));
        advance(0.25);
    }
    EXPECT_EQ(view->getPluckedHairs(), 5);
    EXPECT_EQ(view->eyebrowHair(6)->getOpacity(), 255);
    moveHeldTo(tweezersOnHair(5));
    EXPECT_TRUE(view->isToolDone(kTweezers));
    EXPECT_EQ(view->getCurrentTool(), -1);
    // Hairs 6 and 7 were not touched, yet they vanish with the sixth pluck; six sounds in total
    // show that they go silently.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(view->eyebrowHair(i)->getOpacity(), 0) << "hair " << i;
    EXPECT_EQ(effectsPlayed("Eye brow hair pick.mp3"), 6u);
}

TEST_F(SpaToolsTest, TheNoseStripFliesBackUnlessDroppedOnTheNose) {
    SpaView* view = open();
    goToStep(4);
    pickUp(kNoseStrip);
    moveHeldTo({600, 800});
    liftAndSettle();
    EXPECT_EQ(view->panelTool(kNoseStrip)->getOpacity(), 255);
    EXPECT_EQ(view->getNoseDotsSprite()->getOpacity(), 255);
    EXPECT_FALSE(view->isToolDone(kNoseStrip));

    pickUp(kNoseStrip);
    // 20 points right of and 10 below the nose point is near enough. The strip takes hold while
    // the finger is still down: the hand is empty and the flag set well before the lift.
    moveHeldTo(kNosePoint + Vec2{20, -10});
    Sprite* strip = view->heldTool(kNoseStrip);
    EXPECT_EQ(strip->getPosition(), kNosePoint) << "it snaps onto the nose";
    EXPECT_EQ(view->getNoseDotsSprite()->getOpacity(), 0);
    EXPECT_TRUE(view->isToolDone(kNoseStrip));
    EXPECT_EQ(view->getCurrentTool(), -1);
    // Counted from the snap, the strip still sits at 0.9 s, flies and fades at 1.5 s, and has
    // arrived 1000 points lower by 2.1 s, at full opacity again. The sparkle belongs to that
    // arrival, not to the moment the flag is set.
    advance(0.9);
    EXPECT_EQ(strip->getPosition(), kNosePoint) << "it stays on for a second";
    advance(0.6);
    EXPECT_LT(strip->getOpacity(), 255);
    EXPECT_LT(strip->getPositionY(), kNosePoint.y - 300);
    EXPECT_EQ(effectsPlayed("Sparkle_"), 0u);
    advance(0.6);
    EXPECT_FLOAT_EQ(strip->getPositionY(), kNosePoint.y - 1000);
    EXPECT_EQ(strip->getOpacity(), 255);
    EXPECT_EQ(view->panelTool(kNoseStrip)->getOpacity(), 255);
    EXPECT_EQ(effectsPlayed("Sparkle_"), 1u);
    lift();
    advance(0.6);

    // Once a visit: dragged again, it does nothing.
    pickUp(kNoseStrip);
    moveHeldTo(kNosePoint);
    EXPECT_EQ(view->getCurrentTool(), kNoseStrip);
    lift();
}

TEST_F(SpaToolsTest, TheNoseStripLastCelebratesWhenTheFingerLifts) {
    SpaView* view = open();
    // Plays everything but the nose strip. The soap and both face packs give 3 flags each, the
    // cucumbers 4, the tools of step 2 another 3 and those of step 6 the last 2, which makes 18.
    washCycle(0);
    washCycle(1);
    goToStep(2);
    holdTool(kSteamer, view->faceMask(1)->getPosition(), 2.1);
    removePimples();
    pluckHairs(6);
    washCycle(3);
    washCycle(5);
    goToStep(6);
    holdTool(kPowder, kBubbleHomes[5], 1.1);
    holdTool(kShiner, view->faceMask(1)->getPosition(), 2.1);
    EXPECT_EQ(doneCount(), 18);
    goToStep(4);
    pickUp(kNoseStrip);
    moveHeldTo(kNosePoint);
    EXPECT_EQ(doneCount(), 19);
    // The 19th flag is set under the finger, and even 1.1 s later nothing celebrates; the ending
    // hangs on the lift, not on the flag alone.
    advance(1.1);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 0u) << "not while the finger is down";
    EXPECT_EQ(view->topBarButton(TopBarButton::Next)->getScaleX(), 0.0f);
    lift();
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
    const auto lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "19"), lines.end());
}

} // namespace
