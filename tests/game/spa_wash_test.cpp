// The spa's wash cycles: the soap and the face-pack brushes, the showers and towels after them,
// the cucumbers, the step-end changes 0.6 s later, and what a step change resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "engine/render/renderer.h"
#include "engine/scene/canvas.h"
#include "spa_fixture.h"

using namespace engine;
using namespace spa;

namespace {

// Follows the wash cycles from the first tool through shower and towel, and checks what is left
// when one is broken off. The twelve bubble markers carry the state: their tags go from reset to
// touched to drop, and each tool works on what the one before it left behind. The face pack, the
// blemish and the tools' availability follow from that. Painting is checked through the brush
// sprite's position and the number of render passes into the canvas.
class SpaWashTest : public SpaFixture {
protected:
    // Passes into render targets so far, as counted by the test renderer. The tests compare
    // differences, not totals. With another renderer this stays 0, and the checks that expect one
    // pass more fail instead of passing unnoticed.
    uint64_t canvasPasses() const {
        auto* renderer = dynamic_cast<NullRenderer*>(Director::getInstance()->getRenderer());
        return renderer ? renderer->targetPasses() : 0;
    }
};

// Each cycle in turn: first tool, shower, towel; the blemish goes and the flags are set only at
// the towel's end; 0.6 s after each tool the next one becomes available.
struct CycleCase {
    const char* what;
    int step;
    Blemish blemish;
};
const CycleCase kCycleCases[] = {
    {"soap step: nothing removed", 0, Blemish::None},
    {"first face pack: the dirt goes", 1, Blemish::Dust},
    {"second face pack: the blackheads go", 3, Blemish::BlackDots},
};
class SpaCycle : public SpaWashTest, public ::testing::WithParamInterface<CycleCase> {};
INSTANTIATE_TEST_SUITE_P(Spa, SpaCycle, ::testing::ValuesIn(kCycleCases), salon_test::NameByWhat{});

TEST_P(SpaCycle, ToolsBecomeAvailableOneAfterTheOtherAndTheTowelEndsTheCycle) {
    SpaView* view = open();
    goToStep(GetParam().step);
    // Turns the panel step into a row of the cycle table: step 0 is row 0, step 1 is row 1 and
    // step 3 is row 2. Row and step part ways because step 2 has no wash cycle.
    const WashCycleRow& cycle = spa::kWashCycles[GetParam().step == 0 ? 0 : GetParam().step == 1 ? 1 : 2];
    Sprite* blemish = GetParam().blemish == Blemish::Dust        ? view->getDustSprite()
                      : GetParam().blemish == Blemish::BlackDots ? view->getBlackDotsSprite()
                                                                 : nullptr;
    Sprite* first = view->panelTool(cycle.first);
    Sprite* showerTool = view->panelTool(cycle.shower);
    Sprite* towelTool = view->panelTool(cycle.towel);

    pickUp(cycle.first);
    if (cycle.first == kSoap) {
        moveHeldOver(bubbleHomes());
    } else {
        brushOver(cycle.first, bubbleHomes());
    }
    EXPECT_EQ(view->getCurrentTool(), -1) << "finished while the finger is down";
    EXPECT_EQ(view->faceMask(cycle.facePack)->getOpacity(), 255);
    // Read at 0.55 s and again at 0.65 s, on either side of the 0.6 s change, in which the first
    // tool and the shower swap 100 and 255.
    advance(0.55);
    EXPECT_EQ(showerTool->getOpacity(), 100) << "the change comes 0.6 s later";
    advance(0.1);
    EXPECT_EQ(first->getOpacity(), 100);
    EXPECT_EQ(showerTool->getOpacity(), 255);
    liftAndSettle();

    shower(cycle.shower);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(view->faceMask(n)->getOpacity(), 0) << "after the shower every pack is gone";
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(view->bubble(i)->getTag(), kBubbleDrop);
        EXPECT_EQ(view->bubble(i)->getPictureName(), "Drop.png");
    }
    EXPECT_EQ(showerTool->getOpacity(), 100);
    EXPECT_EQ(towelTool->getOpacity(), 255);
    if (blemish) {
        EXPECT_EQ(blemish->getOpacity(), 255);
    }
    // A negative entry is an empty slot in the row and has to be skipped, as it is no tool index.
    // At this point the shower is through, yet no flag may be set.
    for (int flag : cycle.doneFlags)
        if (flag >= 0) {
            EXPECT_FALSE(view->isToolDone(flag));
        }

    towel(cycle.towel);
    if (blemish) {
        EXPECT_EQ(blemish->getOpacity(), 0);
    }
    for (int flag : cycle.doneFlags)
        if (flag >= 0) {
            EXPECT_TRUE(view->isToolDone(flag)) << "flag " << flag;
        }
    EXPECT_EQ(towelTool->getOpacity(), 100);
    EXPECT_EQ(first->getOpacity(), 255) << "the cycle can be played again";

    // Again: the blemish stays away, the flags stay set, nothing new is counted.
    washFirst(cycle.first);
    shower(cycle.shower);
    towel(cycle.towel);
    if (blemish) {
        EXPECT_EQ(blemish->getOpacity(), 0);
    }
    // Two full rounds and still 3: the flags record that something was done, not how often.
    EXPECT_EQ(doneCount(), 3);
}

TEST_F(SpaWashTest, PaintingPartOfTheFaceNeverFinishesTheBrush) {
    SpaView* view = open();
    goToStep(1);
    pickUp(kBrush1);
    // The forehead only.
    brushOver(kBrush1, bubbleHomes({0, 1, 3}));
    EXPECT_EQ(view->getCurrentTool(), kBrush1);
    // Markers 0, 1 and 3 are touched; 2 is left out although it belongs to the forehead too, so
    // the brush does not reach it by painting its neighbours.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(view->bubble(i)->getTag(), i < 4 && i != 2 ? kBubbleTouched : kBubbleReset)
            << "bubble " << i;
    // Everything but the right of the forehead, which stands apart.
    brushOver(kBrush1, bubbleHomes({0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(view->getCurrentTool(), kBrush1) << "one marker is still not reached";
    // Markers touched in earlier strokes keep their tags, so reaching the last one alone is enough
    // to finish.
    brushOver(kBrush1, bubbleHomes({2}));
    EXPECT_EQ(view->getCurrentTool(), -1);
    EXPECT_EQ(effectsPlayed("Sparkle_"), 1u);
}

TEST_F(SpaWashTest, AStepOfOnePointOrLessPaintsNothingAndLeavesTheBrush) {
    SpaView* view = open();
    goToStep(1);
    pickUp(kBrush1);
    const Vec2 finger = view->getTouchPoint();
    const uint64_t passes = canvasPasses();
    touchMove(finger.x + 1, finger.y);
    EXPECT_EQ(view->getBrushSprite()->getPosition(), kOffScreen) << "no stroke yet: off-screen";
    EXPECT_EQ(canvasPasses(), passes);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(view->bubble(i)->getTag(), kBubbleReset);
    // Just over a point: two stamps, the second two thirds of the way back.
    const Size held = view->heldTool(kBrush1)->getContentSize();
    // Offset from the finger to the point where the brush paints: the grip of the held picture,
    // then on to its upper left corner and 25 points back inwards from both edges.
    const Vec2 stamp = view->adjustPosition() + Vec2{-held.width / 2 + 25, held.height / 2 - 25};
    // The step is 1.5 points, from +1 to +2.5, so the small move before did shift the touch point
    // although it painted nothing. Stamps run from the new point back towards the old one, a point
    // apart: the first at +2.5, the second at +1.5.
    touchMove(finger.x + 2.5f, finger.y);
    EXPECT_NEAR(view->getBrushSprite()->getPositionX(), finger.x + 2.5f - 1.5f / 1.5f + stamp.x, 1e-3);
    EXPECT_EQ(canvasPasses(), passes + 1);
    // 20 points: the last of twenty stamps a point short of the previous touch point.
    touchMove(finger.x + 22.5f, finger.y);
    const Vec2 brushAt = view->getBrushSprite()->getPosition();
    EXPECT_NEAR(brushAt.x, finger.x + 22.5f - 19 + stamp.x, 1e-3);
    EXPECT_NEAR(brushAt.y, finger.y + stamp.y, 1e-3);
    EXPECT_EQ(canvasPasses(), passes + 2);
    // Half a point each way is about 0.71 points, below the limit though both coordinates change;
    // it is the distance that counts.
    touchMove(finger.x + 23.0f, finger.y + 0.5f);
    EXPECT_EQ(view->getBrushSprite()->getPosition(), brushAt);
    lift();
}

TEST_F(SpaWashTest, PickingTheBrushUpAgainKeepsTheEarlierStrokes) {
    SpaView* view = open();
    goToStep(1);
    const uint64_t before = canvasPasses();
    pickUp(kBrush1);
    EXPECT_EQ(view->faceMask(1)->getOpacity(), 255);
    // The count is read after a frame, so that a copy made while drawing is included. The second
    // pick-up below is measured the same way, and there a new copy would wipe out the strokes.
    frame();
    EXPECT_EQ(canvasPasses(), before + 1) << "the face copied into the canvas";
    brushOver(kBrush1, bubbleHomes({0, 1}));
    liftAndSettle();
    const uint64_t afterStrokes = canvasPasses();
    pickUp(kBrush1);
    frame();
    EXPECT_EQ(canvasPasses(), afterStrokes) << "no new copy: the strokes stay";
    lift();
}

TEST_F(SpaWashTest, TheRubbingSoundIsThrottledAndSoundsAtOnceOnANewTouch) {
    SpaView* view = open();
    goToStep(1);
    pickUp(kBrush1);
    clearTrace();
    // Rubbing to and fro over the first bubble for 1.5 s, a move every frame.
    brushOver(kBrush1, bubbleHomes({0}));
    const Vec2 finger = view->getTouchPoint();
    // Each swing is 6 points, well over the one point a stroke needs, so the brush keeps painting.
    // 88 frames hold the sound at 0 s and at 1.1 s, but end before a third at 2.2 s.
    for (int f = 0; f < 88; ++f)
        touchMove(finger.x + static_cast<float>(f % 2) * 6, finger.y);
    EXPECT_EQ(view->getCurrentTool(), kBrush1);
    EXPECT_EQ(effectsPlayed("wax liquid rub.mp3"), 2u) << "at once and 1.1 s later";
    lift();
    advance(0.6);
    clearTrace();
    pickUp(kBrush1);
    brushOver(kBrush1, bubbleHomes({1}));
    EXPECT_EQ(effectsPlayed("wax liquid rub.mp3"), 1u);
    lift();
}

// Counts by tag and not by opacity, so a drop that the towel has wiped would still be included.
int dropsOn(const SpaView* view) {
    int drops = 0;
    for (int i = 0; i < 12; ++i)
        drops += view->bubble(i)->getTag() == kBubbleDrop ? 1 : 0;
    return drops;
}

TEST_F(SpaWashTest, TheShowerThinsThePackBySixForEachNewDrop) {
    SpaView* view = open();
    goToStep(1);
    washFirst(kBrush1);
    pickUp(kShower1);
    // The shower is led 100 points right of and 25 above the marker it is meant to wet. One new
    // drop takes the pack from 255 to 249.
    moveHeldOver(shifted(bubbleHomes({2}), {100, 25}));
    ASSERT_EQ(dropsOn(view), 1);
    EXPECT_EQ(view->faceMask(1)->getOpacity(), 249);
    moveHeldOver(shifted(bubbleHomes({2}), {100, 25}));
    EXPECT_EQ(view->faceMask(1)->getOpacity(), 249) << "a drop already there is not new";
    moveHeldOver(shifted(bubbleHomes({5, 9}), {100, 25}));
    // The way between two markers may wet others as well, so the number is counted and not
    // assumed. With four drops the pack would stand at 255 - 24 = 231.
    EXPECT_GT(dropsOn(view), 2);
    EXPECT_EQ(view->faceMask(1)->getOpacity(), 255 - 6 * dropsOn(view));
    lift();
}

TEST_F(SpaWashTest, TheTowelWipesOnlyDropsAndFadesTheDirtByTwoEach) {
    SpaView* view = open();
    goToStep(1);
    washFirst(kBrush1);
    pickUp(kShower1);
    // Every bubble but the one at the right of the forehead, which stands apart.
    moveHeldOver(shifted(bubbleHomes({0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}), {100, 25}));
    ASSERT_NE(view->bubble(2)->getTag(), kBubbleDrop);
    liftAndSettle(); // not finished
    // One marker is still dry, so the shower did not finish and the towel stays dimmed. It is made
    // available by hand to test it on a face with both wet and dry markers.
    view->panelTool(kTowel1)->setOpacity(255);
    pickUp(kTowel1);
    moveHeldOver(bubbleHomes({2}));
    EXPECT_EQ(view->getDustSprite()->getOpacity(), 255) << "a dry bubble is nothing to wipe";
    moveHeldOver(bubbleHomes({0, 5}));
    // Wiped means tagged as a drop but invisible. The towel may catch neighbours on its way, so
    // the dirt is checked against the count: two wiped drops give 251, three give 249.
    int wiped = 0;
    for (int i = 0; i < 12; ++i)
        wiped += view->bubble(i)->getTag() == kBubbleDrop && view->bubble(i)->getOpacity() == 0 ? 1 : 0;
    EXPECT_GE(wiped, 2);
    EXPECT_EQ(view->getDustSprite()->getOpacity(), 255 - 2 * wiped);
    EXPECT_EQ(view->bubble(0)->getOpacity(), 0);
    EXPECT_EQ(view->bubble(0)->getTag(), kBubbleDrop) << "wiped, its tag kept";
    EXPECT_EQ(view->getCurrentTool(), kTowel1);
    lift();
}

TEST_F(SpaWashTest, CucumbersCloseTheEyesTakeTheDarkCirclesAndFallAwayAfterTheShower) {
    SpaView* view = open();
    goToStep(5);
    Sprite* lids = view->faceLayer(kClosedEyeLayer);
    pickUp(kCucumberLeft);
    moveHeldTo(view->darkCircle(0)->getPosition());
    EXPECT_EQ(view->getCurrentTool(), -1) << "it stays on the eye";
    EXPECT_EQ(lids->getOpacity(), 255);
    // No running action means the blinking has stopped; otherwise it would open the lids again
    // during the 4 s below.
    EXPECT_EQ(lids->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(view->heldTool(kCucumberLeft)->getPosition(),
              (view->darkCircle(0)->getPosition() + Vec2{0, 25}));
    EXPECT_EQ(effectsPlayed("Color fill tap.mp3"), 1u);
    liftAndSettle();
    advance(4.0);
    EXPECT_EQ(lids->getOpacity(), 255) << "closed for good";
    EXPECT_EQ(view->darkCircle(1)->getOpacity(), 255);

    pickUp(kCucumberRight);
    moveHeldTo(view->darkCircle(1)->getPosition());
    EXPECT_EQ(view->darkCircle(0)->getOpacity(), 0);
    EXPECT_EQ(view->darkCircle(1)->getOpacity(), 0);
    EXPECT_EQ(view->plate(kSoapPlate)->getOpacity(), 100);
    EXPECT_EQ(view->panelTool(kShower5)->getOpacity(), 255);
    liftAndSettle();

    // Height of the left cucumber on the eye, taken before the shower makes both fall. The right
    // one is measured against the same number, which is why its line carries 4 points more.
    const float onEye = view->heldTool(kCucumberLeft)->getPositionY();
    shower(kShower5);
    EXPECT_EQ(lids->getOpacity(), 0) << "the eyes open again";
    EXPECT_GT(lids->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(view->heldTool(kCucumberLeft)->getPositionY(), onEye - 1500);
    EXPECT_FLOAT_EQ(view->heldTool(kCucumberRight)->getPositionY(), onEye - 1500 - 4);
    EXPECT_EQ(view->darkCircle(0)->getTag(), kCircleOff);
    towel(kTowel5);
    // The cucumber cycle sets four flags, where the soap and the face packs set three each.
    for (int flag : {12, 13, 14, 15})
        EXPECT_TRUE(view->isToolDone(flag));
    EXPECT_EQ(view->plate(kSoapPlate)->getOpacity(), 255);
    EXPECT_EQ(view->panelTool(kCucumberLeft)->getOpacity(), 255);
}

TEST_F(SpaWashTest, LeavingTheStepWithOneCucumberOnAnEyeBringsThemBack) {
    SpaView* view = open();
    goToStep(5);
    pickUp(kCucumberLeft);
    moveHeldTo(view->darkCircle(0)->getPosition());
    liftAndSettle();
    // One cucumber on an eye is a half-done state that leaving the step must undo: the picture
    // goes off-screen, the circle is free and visible again, and the lids return to blinking.
    pressArrow(true);
    EXPECT_EQ(view->heldTool(kCucumberLeft)->getPosition(), kOffScreen);
    EXPECT_EQ(view->darkCircle(0)->getTag(), kCircleFree);
    EXPECT_EQ(view->darkCircle(0)->getOpacity(), 255);
    EXPECT_GT(view->faceLayer(kClosedEyeLayer)->getNumberOfRunningActions(), 0u) << "blinking again";
    pressArrow(false);
    EXPECT_EQ(view->panelTool(kCucumberLeft)->getOpacity(), 255);
    EXPECT_EQ(view->panelTool(kCucumberRight)->getOpacity(), 255);
}

TEST_F(SpaWashTest, AStepChangeRestartsTheCycleButKeepsWhatWasDone) {
    SpaView* view = open();
    washCycle(0);
    goToStep(1);
    washFirst(kBrush1);
    EXPECT_EQ(view->panelTool(kShower1)->getOpacity(), 255);
    // Leaves and comes back while the shower is available and the pack is on the face. The brush
    // has to come first again, since the bubbles have lost their tags and the shower would have
    // nothing to follow.
    pressArrow(false);
    pressArrow(true);
    EXPECT_EQ(view->panelTool(kBrush1)->getOpacity(), 255);
    EXPECT_EQ(view->panelTool(kShower1)->getOpacity(), 100);
    EXPECT_EQ(view->faceMask(1)->getOpacity(), 0);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(view->bubble(i)->getTag(), kBubbleReset);
        EXPECT_EQ(view->bubble(i)->getOpacity(), 0);
        EXPECT_EQ(view->bubble(i)->getPosition(), kBubbleHomes[static_cast<size_t>(i)]);
    }
    // These are the soap's three flags; the broken-off face pack adds none, as its flags wait for
    // the towel.
    EXPECT_EQ(doneCount(), 3);
}

} // namespace
