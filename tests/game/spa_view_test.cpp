// The spa's layout and its panel: what a visit starts with, the tall-screen numbers, the panel
// steps and their arrows, picking a tool up, holding it and letting it go.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "case_name.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/canvas.h"
#include "spa_fixture.h"

using namespace engine;
using namespace spa;

namespace {

// Checks the spa's layout and how its panel answers touches, apart from what the tools do to the
// face. A tool has two pictures: one on the panel, whose scale says whether the step shows it and
// whose opacity says whether it can be taken (255), is dimmed (100) or is in use (0), and one that
// follows the finger and otherwise waits off-screen. Picking up and letting go hand the tool from
// one picture to the other. After an arrow or a lift, touches are ignored for a while, so the
// tests have to let time pass between actions.
class SpaViewTest : public SpaFixture {};

TEST_F(SpaViewTest, AVisitStartsWithEveryBlemishAndNothingOverTheFace) {
    SpaView* view = open();
    EXPECT_EQ(whichLevel, 1);
    EXPECT_EQ(view->getPanelStep(), 0);
    EXPECT_EQ(view->getCurrentTool(), -1);
    // The Next button is hidden by its scale, not its opacity, so scale 0 is what shows that the
    // visit is not finished.
    EXPECT_EQ(view->topBarButton(TopBarButton::Next)->getScaleX(), 0.0f);
    std::vector<Sprite*> blemishes{view->getDustSprite(), view->getBlackDotsSprite(),
                                   view->getNoseDotsSprite(), view->darkCircle(0), view->darkCircle(1)};
    for (int i = 0; i < 8; ++i) {
        blemishes.push_back(view->pimple(i));
        blemishes.push_back(view->eyebrowHair(i));
    }
    // Both values matter, because the view hides some sprites by opacity 0 and others by scale 0;
    // a blemish has to pass on both counts to be visible.
    for (Sprite* s : blemishes) {
        EXPECT_EQ(s->getOpacity(), 255) << s->getPictureName();
        EXPECT_GT(s->getScaleX(), 0.0f) << s->getPictureName();
    }
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(view->faceMask(n)->getOpacity(), 0) << "faceMask" << n;
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(view->bubble(i)->getOpacity(), 0) << "bubble " << i;
        EXPECT_EQ(view->bubble(i)->getTag(), kBubbleReset);
    }
    // The canvas lies over the face and its packs, under the lids, the bubbles and the top of
    // the head.
    EXPECT_EQ(view->getCanvas()->getLocalZOrder(), 3);
    EXPECT_EQ(view->faceLayer(10)->getLocalZOrder(), 8);
    EXPECT_EQ(view->bubble(0)->getLocalZOrder(), 5);
    // The pictures that follow the finger exist from the start but wait at the off-screen point; a
    // test can therefore tell an unused tool by its position alone.
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_EQ(view->heldTool(i)->getPosition(), kOffScreen) << "held tool " << i;
}

struct TallCase {
    const char* what;
    // Set apart from the window size on purpose of the table: both tall rows expect the same head,
    // scale and panel numbers in portrait and landscape, so the flag decides these and the size
    // does not.
    bool tall;
    float width, height;
    Vec2 head;
    float headScale, backgroundScaleY, panelBottom;
};
const TallCase kTallCases[] = {
    {"portrait, tall screen", true, 768, 1024, {350, 590}, 0.9f, 1.27f, -280},
    {"landscape, tall screen", true, 1024, 768, {350, 590}, 0.9f, 1.27f, -280},
    {"portrait", false, 768, 1024, {363, 592}, 1.0f, 1.0f, -150},
    {"landscape", false, 1024, 768, {363, 592}, 1.0f, 1.0f, -150},
};

class SpaTallScreen : public SpaFixture, public ::testing::WithParamInterface<TallCase> {};
INSTANTIATE_TEST_SUITE_P(Spa, SpaTallScreen, ::testing::ValuesIn(kTallCases), salon_test::NameByWhat{});

TEST_P(SpaTallScreen, HeadBackgroundAndPanelTakeTheScreensNumbers) {
    const TallCase& c = GetParam();
    freshDirector(c.width, c.height);
    // The window size and the flag both have to be in place before open(), since the view takes
    // its layout from them as it is built.
    isIphone5 = c.tall;
    SpaView* view = open();
    EXPECT_EQ(view->faceLayer(1)->getPosition(), c.head);
    EXPECT_FLOAT_EQ(view->faceLayer(1)->getScaleX(), c.headScale);
    EXPECT_FLOAT_EQ(view->getBackgroundSprite()->getScaleY(), c.backgroundScaleY);
    // The expected bottom edge is negative, so the lower part of the panel hangs below y 0, by 280
    // points on a tall screen and 150 otherwise. Across, the panel is centred: 1024 / 2 = 512 or
    // 768 / 2 = 384.
    EXPECT_FLOAT_EQ(view->getPanelSprite()->getBoundingBox().minY(), c.panelBottom);
    EXPECT_FLOAT_EQ(view->getPanelSprite()->getPositionX(), c.width > c.height ? 512 : 384);
    EXPECT_EQ(view->getCanvas()->getContentSize(), (Size{c.width, c.height}));
}

TEST_F(SpaViewTest, ThePimpleLayoutIsDrawnOncePerVisit) {
    std::set<std::vector<float>> layouts;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // Fixed seeds make the draw the same in each run, and eight of them are enough here for
        // both layouts to turn up. The seed has to come before open(), where the layout is drawn.
        randomSource().seed(seed);
        freshDirector(768, 1024);
        SpaView* view = open();
        std::vector<float> xs;
        for (int i = 0; i < 8; ++i)
            xs.push_back(view->pimple(i)->getPositionX());
        // Paging and playing do not move them.
        pressArrow(true);
        pressArrow(false);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(view->pimple(i)->getPositionX(), xs[static_cast<size_t>(i)]);
        layouts.insert(xs);
    }
    // The set keeps one entry per distinct row of x positions, so eight visits collapse to two.
    // The comparison is exact, which means the pimples must stand at the table's own numbers with
    // no scaling or offset.
    EXPECT_EQ(layouts.size(), 2u);
    for (const auto& layout : kPimpleLayouts)
        EXPECT_EQ(layouts.count({layout[0].x, layout[1].x, layout[2].x, layout[3].x, layout[4].x, layout[5].x,
                                 layout[6].x, layout[7].x}),
                  1u);
}

// What each panel step shows, walked through with the next arrow; plate 3 never shows.
TEST_F(SpaViewTest, EachStepShowsItsToolsAndPlateOnly) {
    SpaView* view = open();
    // One row per step, as pairs of tool and opacity. In a wash step only the first tool, or the
    // pair of cucumbers, starts at 255; the shower and the towel start dimmed at 100.
    const std::vector<std::vector<std::pair<int, int>>> shown{
        {{kSoap, 255}, {kShower0, 100}, {kTowel0, 100}},
        {{kBrush1, 255}, {kShower1, 100}, {kTowel1, 100}},
        {{kSteamer, 255}, {kPimpleRemover, 255}, {kTweezers, 255}},
        {{kBrush2, 255}, {kShower2, 100}, {kTowel2, 100}},
        {{kNoseStrip, 255}},
        {{kCucumberLeft, 255}, {kCucumberRight, 255}, {kShower5, 100}, {kTowel5, 100}},
        {{kPowder, 255}, {kShiner, 255}},
    };
    // Index of the plate under each step's tools; -1 means no plate, which matches no p below, so
    // all four must have scale 0.
    const int plateOf[] = {2, 0, -1, 1, -1, 2, -1};
    for (int step = 0; step < 7; ++step) {
        ASSERT_EQ(view->getPanelStep(), step);
        for (int i = 0; i < kToolCount; ++i) {
            // Stays -1 for a tool that is not in this step's row. Such a tool must have scale 0,
            // and its opacity is left unchecked because it cannot be seen.
            int opacity = -1;
            for (auto [tool, o] : shown[static_cast<size_t>(step)])
                if (tool == i) opacity = o;
            EXPECT_EQ(view->panelTool(i)->getScaleX(), opacity < 0 ? 0.0f : 1.0f)
                << "step " << step << " tool " << i;
            if (opacity >= 0) {
                EXPECT_EQ(view->panelTool(i)->getOpacity(), opacity) << "step " << step << " tool " << i;
            }
        }
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(view->plate(p)->getScaleX(), p == plateOf[step] ? 1.0f : 0.0f)
                << "step " << step << " plate " << p;
        pressArrow(true);
    }
    EXPECT_EQ(view->getPanelStep(), 0) << "from step 6 the next arrow leads to step 0";
    pressArrow(false);
    EXPECT_EQ(view->getPanelStep(), 6) << "from step 0 the previous arrow leads to step 6";
    // Seven presses forward and one back, each with its tap sound.
    EXPECT_EQ(effectsPlayed("TapButton.mp3"), 8u);
}

TEST_F(SpaViewTest, AfterAnArrowNoTouchCountsForOneSecond) {
    SpaView* view = open();
    const Vec2 next = centreOnScreen(view->getNextArrow());
    tap(next.x, next.y);
    EXPECT_EQ(view->getPanelStep(), 1);
    // The tap at 0.9 s is ignored and does not lengthen the wait either: the next one comes 1.05 s
    // after the first tap but only 0.15 s after the ignored one, and it counts.
    advance(0.9);
    tap(next.x, next.y);
    EXPECT_EQ(view->getPanelStep(), 1);
    advance(0.15);
    tap(next.x, next.y);
    EXPECT_EQ(view->getPanelStep(), 2);
}

TEST_F(SpaViewTest, AStepChangeStartsTheTouchEndCountAgain) {
    open();
    tap(650, 700);
    tap(650, 700);
    pressArrow(true); // its own touch end falls in the hold and is not heard
    tap(650, 700);
    // Keeps the log lines that begin with the prefix; rfind() with position 0 can match only at
    // the start. Without the reset on a step change the third entry would read posDrop[2].
    std::vector<std::string> drops;
    for (const std::string& line : logLines())
        if (line.rfind("posDrop[", 0) == 0) drops.push_back(line);
    EXPECT_EQ(drops,
              (std::vector<std::string>{"posDrop[0]=Vec2(650.00,700.00);", "posDrop[1]=Vec2(650.00,700.00);",
                                        "posDrop[0]=Vec2(650.00,700.00);"}));
}

// The pick-up search goes by tool index and skips tools that are not at 255.
struct PickCase {
    const char* what;
    // Opacity given to the left cucumber, the lower index of the two; the right one stays at 255
    // in each row.
    int lowerOpacity;
    int picked;
};
const PickCase kPickCases[] = {
    {"both available: the lower index wins", 255, kCucumberLeft},
    {"the lower one dimmed: the higher one is picked instead", 100, kCucumberRight},
    {"the lower one in hand elsewhere: the higher one is picked", 0, kCucumberRight},
};
class SpaPickUp : public SpaFixture, public ::testing::WithParamInterface<PickCase> {};
INSTANTIATE_TEST_SUITE_P(Spa, SpaPickUp, ::testing::ValuesIn(kPickCases), salon_test::NameByWhat{});

TEST_P(SpaPickUp, TheSearchSkipsToolsNotAvailable) {
    SpaView* view = open();
    goToStep(5);
    // The two cucumbers on one spot of the panel.
    view->panelTool(kCucumberRight)->setPosition(view->panelTool(kCucumberLeft)->getPosition());
    view->panelTool(kCucumberLeft)->setOpacity(static_cast<uint8_t>(GetParam().lowerOpacity));
    // This presses the spot both cucumbers share, so the tool asked for by name is not necessarily
    // the one that comes to hand. The panel picture of the one really picked drops to 0.
    pickUp(kCucumberLeft);
    EXPECT_EQ(view->getCurrentTool(), GetParam().picked);
    EXPECT_EQ(view->panelTool(GetParam().picked)->getOpacity(), 0);
}

TEST_F(SpaViewTest, ADimmedToolIsNotPickedUp) {
    SpaView* view = open();
    // The first shower starts step 0 at opacity 100, because the soap comes before it. A refused
    // pick-up must also stay silent, hence the check on the sound.
    pickUp(kShower0);
    EXPECT_EQ(view->getCurrentTool(), -1);
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), 0u);
    lift();
}

TEST_F(SpaViewTest, APickedToolFirstShowsCentredThenTakesItsOffset) {
    SpaView* view = open();
    pickUp(kSoap);
    const Vec2 finger = view->getTouchPoint();
    Sprite* soap = view->heldTool(kSoap);
    EXPECT_EQ(soap->getPosition(), finger) << "placed while no tool was held yet";
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), 1u);
    // The first move applies the grip: with the finger at (300, 300) the soap's centre goes half
    // its width to the left and half its height up, so that the finger no longer covers it.
    touchMove(300, 300);
    const Size size = soap->getContentSize();
    EXPECT_EQ(soap->getPosition(), (Vec2{300 - size.width / 2, 300 + size.height / 2}));
    lift();
}

// adjustPosition by grip, with the tall screen's topOffset / 3.
TEST_F(SpaViewTest, TheHeldPictureKeepsItsGripAndRisesOnTallScreens) {
    isIphone5 = true;
    SpaView* view = open();
    EXPECT_EQ(view->adjustPosition(), (Vec2{0, 130.0f / 3})) << "no tool in hand";
    struct Grip {
        int step, tool;
        Vec2 offsetBeyondSize; // added to the size-based part
        Vec2 sizeFactor;       // times (w, h)
    };
    // The expected offset is size times factor, plus the fixed part, plus 130 / 3, about 43.3
    // points up. The tweezers get (-w/2 + 20, h/2 + 73.3), the nose strip (0, 143.3) whatever its
    // size.
    const Grip grips[] = {
        {0, kSoap, {0, 0}, {-0.5f, 0.5f}}, {2, kTweezers, {20, 30}, {-0.5f, 0.5f}},
        {2, kSteamer, {0, 0}, {0, 0}},     {4, kNoseStrip, {0, 100}, {0, 0}},
        {6, kPowder, {0, 100}, {0, 0}},    {2, kPimpleRemover, {0, 0}, {-0.5f, 0.5f}},
    };
    for (const Grip& g : grips) {
        goToStep(g.step);
        const Vec2 at = centreOnScreen(view->panelTool(g.tool));
        touchDown(at.x, at.y);
        ASSERT_EQ(view->getCurrentTool(), g.tool);
        const Size size = view->heldTool(g.tool)->getContentSize();
        const Vec2 expected = Vec2{size.width * g.sizeFactor.x, size.height * g.sizeFactor.y} +
                              g.offsetBeyondSize + Vec2{0, 130.0f / 3};
        EXPECT_NEAR(view->adjustPosition().x, expected.x, 1e-3) << "tool " << g.tool;
        EXPECT_NEAR(view->adjustPosition().y, expected.y, 1e-3) << "tool " << g.tool;
        touchUp(at.x, at.y);
        // Outlasts the 0.5 s without touches after a lift; otherwise the next round could not
        // change the step or pick up its tool.
        advance(0.6);
    }
}

TEST_F(SpaViewTest, ALetGoToolFliesBackAndIsAvailableAgain) {
    SpaView* view = open();
    pickUp(kSoap);
    moveHeldTo(kBubbleHomes[0]); // one bubble foamed: the soap is not finished
    // Home and the starting distance are both taken before the lift, while the soap is still in
    // hand, as the measure for how far its flight has come later.
    const Vec2 home = view->panelToolInLayer(kSoap);
    const float away = view->heldTool(kSoap)->getPosition().distance(home);
    lift();
    EXPECT_EQ(view->getCurrentTool(), -1);
    EXPECT_EQ(view->panelTool(kSoap)->getOpacity(), 0);
    // No touch for 0.5 s.
    advance(0.3);
    pickUp(kSoap);
    EXPECT_EQ(view->getCurrentTool(), -1);
    lift();
    // Now 0.44 s after the lift: the picture has covered more than nine tenths of its way, but the
    // panel still shows nothing. At 0.49 s the two change places, the panel picture at 255 and the
    // flying one off-screen.
    advance(0.14);
    EXPECT_EQ(view->panelTool(kSoap)->getOpacity(), 0) << "not back before 0.49 s";
    EXPECT_LT(view->heldTool(kSoap)->getPosition().distance(home), away / 10)
        << "its flight ends on the panel";
    advance(0.05);
    EXPECT_EQ(view->panelTool(kSoap)->getOpacity(), 255);
    EXPECT_EQ(view->heldTool(kSoap)->getPosition(), kOffScreen);
    pickUp(kSoap);
    EXPECT_EQ(view->getCurrentTool(), kSoap);
    lift();
    // The lift during the hold was not heard; every heard one is counted.
    std::vector<std::string> drops;
    for (const std::string& line : logLines())
        if (line.rfind("posDrop[", 0) == 0) drops.push_back(line);
    // Three lifts were made and two are logged; the one in the middle fell in the hold and took no
    // number, so the last is posDrop[1] and not posDrop[2].
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[1].rfind("posDrop[1]=Vec2(", 0), 0u);
}

// Sounds and particles that go with a held tool stop when the finger lifts.
struct LoopCase {
    const char* what;
    int step, tool;
    const char* sound;
    const char* particles;
};
const LoopCase kLoopCases[] = {
    {"shower", 0, kShower0, "Shower.mp3", "water1.plist"},
    {"steamer", 2, kSteamer, "Blower.mp3", "steam.plist"},
    {"powder", 6, kPowder, "Sparkle101.mp3", "pinklight1.plist"},
    {"shiner", 6, kShiner, "Sparkle101.mp3", "yellowlight1.plist"},
};
class SpaLoopingTool : public SpaFixture, public ::testing::WithParamInterface<LoopCase> {};
INSTANTIATE_TEST_SUITE_P(Spa, SpaLoopingTool, ::testing::ValuesIn(kLoopCases), salon_test::NameByWhat{});

TEST_P(SpaLoopingTool, ItsSoundAndParticlesStopWhenTheFingerLifts) {
    const LoopCase& c = GetParam();
    SpaView* view = open();
    goToStep(c.step);
    view->panelTool(c.tool)->setOpacity(255); // the shower is available
    // Drops the sounds of getting to the step, so that the trace holds just those of the pick-up:
    // the one-time sound first, then the loop.
    clearTrace();
    pickUp(c.tool);
    ParticleSystem* particles = view->particlesOf(c.tool);
    ASSERT_EQ(particles->getFileName(), c.particles);
    EXPECT_TRUE(particles->isActive());
    const auto sounds = traceOf("sfx");
    ASSERT_EQ(sounds.size(), 2u);
    // A trace line has the form "sfx 7 Shower.mp3 loop". The id starts at character 4 and ends at
    // the next space, here "7"; what follows is the file and the loop mark. The id is kept to
    // prove later that this very sound was stopped and not some other.
    const std::string loop = sounds[1];
    EXPECT_EQ(loop.substr(loop.find(' ', 4) + 1), std::string(c.sound) + " loop");
    const std::string id = loop.substr(4, loop.find(' ', 4) - 4);
    // Away from the face the steamer, powder and shiner cannot complete their hold time, so it is
    // the lift that ends sound and particles, not a finished tool.
    moveHeldTo({600, 900}); // away from the face
    lift();
    EXPECT_FALSE(particles->isActive());
    const auto stops = traceOf("sfx-stop");
    EXPECT_NE(std::find(stops.begin(), stops.end(), "sfx-stop " + id), stops.end());
}

TEST_F(SpaViewTest, ATouchOutsideEverythingOnlyMovesTheTouchPoint) {
    SpaView* view = open();
    clearTrace();
    touchDown(650, 700);
    touchMove(600, 650);
    EXPECT_EQ(view->getTouchPoint(), (Vec2{600, 650}));
    EXPECT_EQ(view->getCurrentTool(), -1);
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_EQ(view->heldTool(i)->getPosition(), kOffScreen);
    touchUp(600, 650);
    EXPECT_EQ(view->getPanelStep(), 0);
    EXPECT_EQ(effectsPlayed("TapItem.mp3") + effectsPlayed("TapButton.mp3"), 0u);
    // An empty touch still counts as a touch end: it is logged with the point where the finger
    // left, (600, 650), not where it came down.
    EXPECT_EQ(logLines().back(), "posDrop[0]=Vec2(600.00,650.00);");
}

TEST_F(SpaViewTest, TheFirstTapsOfAVisitAndItsBackKeyWaitForRegistration) {
    // Runs the scene directly instead of through open(), because the other tests can pick up a
    // tool right after open() and this one needs the time before touches are heard.
    Director::getInstance()->runWithScene(SpaView::createScene());
    advance(1.9);
    SpaView* view = spa();
    pickUp(kSoap);
    EXPECT_EQ(view->getCurrentTool(), -1);
    lift();
    backKey();
    // Long enough for a screen change to show up if the key had been heard. The only screen
    // started so far is the spa itself; the same key pressed after this wait does lead to the
    // level selection.
    advance(3.5);
    EXPECT_EQ(startedScreens().size(), 1u);
    backKey();
    advance(3.5);
    ASSERT_EQ(startedScreens().size(), 2u);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::LevelSelection);
}

} // namespace
