// The spa from its first tool to the celebration and the way on to makeup, and the eye blink.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/host_channel.h"
#include "spa_fixture.h"

using namespace engine;
using namespace spa;

namespace {

class SpaCompletionTest : public SpaFixture {
protected:
    // The running counts the end-of-activity check wrote, in order.
    std::vector<int> counts() const {
        std::vector<int> n;
        for (const std::string& line : logLines()) {
            if (!line.empty() && std::all_of(line.begin(), line.end(), ::isdigit))
                n.push_back(std::stoi(line));
        }
        return n;
    }
};

TEST_F(SpaCompletionTest, EveryToolToItsEndCelebratesOnceAndTheNextButtonLeadsToMakeup) {
    SpaView* view = open();
    Sprite* next = view->topBarButton(TopBarButton::Next);
    // Before the celebration the next button has no touch area.
    const Vec2 nextAt = onScreen(next);
    tap(nextAt.x, nextAt.y);
    advance(2.0);
    EXPECT_EQ(startedScreens().size(), 1u);

    playEverything();
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_TRUE(view->isToolDone(i)) << "tool " << i;
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
    EXPECT_EQ(counts().back(), 19);
    // The button grew into view and pulses.
    EXPECT_GT(next->getNumberOfRunningActions(), 0u);
    EXPECT_GE(next->getScaleX(), 0.9f);

    // Played again after the celebration: no second one; the check counts the celebration flag.
    washCycle(0);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
    EXPECT_EQ(counts().back(), 20);

    host().clear();
    tap(nextAt.x, nextAt.y);
    EXPECT_EQ(host().count("ShowFullScreenAd"), 1u);
    advance(0.45);
    EXPECT_EQ(startedScreens().size(), 1u) << "0.5 s on the button first";
    ASSERT_GT(untilScreens(2, 2.0), 0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::Makeup);
}

TEST_F(SpaCompletionTest, StepsInAnyOrderAndRepeatedCyclesCountEachToolOnce) {
    SpaView* view = open();
    washCycle(5);
    washCycle(3);
    washCycle(3);
    EXPECT_EQ(doneCount(), 7);
    goToStep(6);
    holdTool(kShiner, view->faceMask(1)->getPosition(), 2.1);
    holdTool(kPowder, kBubbleHomes[5], 1.1);
    goToStep(4);
    noseStrip();
    washCycle(1);
    washCycle(0);
    goToStep(2);
    pluckHairs(6);
    removePimples();
    EXPECT_EQ(doneCount(), 18);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 0u);
    holdTool(kSteamer, view->faceMask(1)->getPosition(), 2.1);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
    const std::vector<int> n = counts();
    EXPECT_EQ(*std::max_element(n.begin(), n.end()), 19);
}

TEST_F(SpaCompletionTest, TheEyesBlinkOpenForThreeAndAHalfSecondsAndClosedForAFifth) {
    SpaView* view = open();
    Sprite* lids = view->faceLayer(kClosedEyeLayer);
    // Blinking since the scene was built, 2.05 s ago: 3.7 s a round.
    advance(3.5 - 2.05 - 0.05);
    EXPECT_EQ(lids->getOpacity(), 0);
    advance(0.1);
    EXPECT_EQ(lids->getOpacity(), 255);
    advance(0.2);
    EXPECT_EQ(lids->getOpacity(), 0);
    advance(3.4);
    EXPECT_EQ(lids->getOpacity(), 0);
    advance(0.2);
    EXPECT_EQ(lids->getOpacity(), 255);
    EXPECT_EQ(view->faceLayer(kOpenEyeLayer)->getOpacity(), 0) << "the two layers in step";
}

TEST_F(SpaCompletionTest, AVisitLeftHalfDoneStartsOverNextTime) {
    SpaView* view = open();
    washCycle(1);
    ASSERT_EQ(view->getDustSprite()->getOpacity(), 0);
    const Vec2 menu = onScreen(view->topBarButton(TopBarButton::Menu));
    tap(menu.x, menu.y);
    ASSERT_GT(untilScreens(2, 2.0), 0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::LevelSelection);
    Director::getInstance()->replaceScene(SpaView::createScene());
    advance(2.1);
    view = spa();
    EXPECT_EQ(view->getDustSprite()->getOpacity(), 255);
    EXPECT_EQ(doneCount(), 0);
    EXPECT_EQ(view->getPanelStep(), 0);
}

} // namespace
