// The scene frame every screen shares, driven through small probe screens of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameGlobals.h"
#include "SceneFrame.h"
#include "engine/audio/audio_engine.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/host_channel.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "harness.h"

using namespace engine;

namespace {

// A screen with nothing but what the frame gives it: a background and, for the activities, the
// top bar. It counts the touches that reach its own handling.
class ProbeScreen : public SceneFrame {
public:
    // With `builds` false, buildContent() fails on purpose, which lets a test see what the frame
    // does with a screen that could not be set up.
    explicit ProbeScreen(SceneKind kind, bool builds = true) : SceneFrame(kind), builds_(builds) {}
    int touchesBegan = 0;
    using SceneFrame::celebrateCompletion;

protected:
    // The frame calls this while it initialises the screen, and false makes the initialisation
    // fail. The background is made under every kind, the top bar only where the kind's rules ask
    // for one.
    bool buildContent() override {
        if (!builds_) return false;
        backgroundSprite = createSprite(this, "background.png", screenCentre(), 0, 1.0f, 1.0f);
        if (rules().hasTopBar) createTopBar();
        return true;
    }
    // Counts before asking the top bar, so a touch that lands on a button is counted too. A count
    // of 0 therefore means the frame held the touch back.
    void handleTouchBegan() override {
        ++touchesBegan;
        hitTopBar();
    }

private:
    bool builds_;
};

// The name also becomes part of the parameterised test names, where googletest accepts only
// letters, digits and underscores.
const char* kindName(SceneKind kind) {
    return sceneRules(kind).name;
}

// Fixture for the frame tests. open() returns while the screen is still deaf to input, which the
// tests of the early phase need; openInteractive() also waits until touches and the back key work.
class SceneFrameTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
    }

    ProbeScreen* open(SceneKind kind) {
        Director::getInstance()->runWithScene(makeFrameScene<ProbeScreen>(kind));
        // The unchecked cast holds because the scene just started was made from ProbeScreen. The
        // pointer is good only as long as that screen lives, so tests stop using it once a change
        // of screen has finished.
        return static_cast<ProbeScreen*>(runningScreen());
    }
    // Open, and wait until the listeners are registered.
    ProbeScreen* openInteractive(SceneKind kind) {
        ProbeScreen* screen = open(kind);
        // The delay comes from the kind's own rules, so the wait is about 1.05 s for makeup and
        // 2.05 s for the other kinds.
        advance(sceneRules(kind).registerDelay + 0.05);
        return screen;
    }
    // Keeps only the log lines that hold a point. Both debug formats, `pos[0]=Vec2(...)` and
    // `addControlPoint(Vec2(...))`, contain "Vec2(", so one filter serves every kind.
    std::vector<std::string> touchLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : logLines()) {
            if (line.find("Vec2(") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    // Counts the colour layers directly under `layer` whose global z-order is 10000. That order
    // tells the band from other colour layers such as the camera flash.
    static int bandsIn(const Node* layer) {
        int bands = 0;
        for (const Node* child : layer->getChildren()) {
            if (dynamic_cast<const ColorLayer*>(child) && child->getGlobalZOrder() == 10000) ++bands;
        }
        return bands;
    }
};

// --- Per screen: registration, back key, gating, debug lines ----------------------------------

struct FrameCase {
    SceneKind kind;
    double registerDelay;
    // True when holding touches off mutes only the screen's own touch listener. Otherwise the hold
    // disables the whole event dispatcher, and the back key is muted with it.
    bool ownListener;
    // True when the back key ends the application with code 0. The target, delay and fade of such
    // a row are then not read.
    bool backExits;
    SceneKind backTarget;
    double backAfter; // seconds from the key to the start of the target
    float backFade;   // 0: no transition
    // The lines expected from two touches in a row at the same point. There are two because some
    // kinds count up from [0] to [1], while the photo shoot writes [0] again and makeup and
    // dress-up write no index.
    const char* firstLine;
    const char* secondLine;
    // googletest finds this by argument-dependent lookup and prints the kind's name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << kindName(c.kind); }
};

// One row per kind. For the spa, the back key starts level selection 2.0 s later behind a 1.0 s
// fade; from level selection, the title starts at once behind a 0.5 s fade.
const FrameCase kFrameCases[] = {
    {SceneKind::Title, 2.0, false, true, SceneKind::Title, 0, 0, "pos[0]=Vec2(100.25,200.50);",
     "pos[1]=Vec2(100.25,200.50);"},
    {SceneKind::LevelSelection, 2.0, false, false, SceneKind::Title, 0, 0.5f, "pos[0]=Vec2(100.25,200.50);",
     "pos[1]=Vec2(100.25,200.50);"},
    {SceneKind::Spa, 2.0, false, false, SceneKind::LevelSelection, 2.0, 1.0f,
     "posDrop[0]=Vec2(100.25,200.50);", "posDrop[1]=Vec2(100.25,200.50);"},
    {SceneKind::Makeup, 1.0, true, false, SceneKind::LevelSelection, 2.0, 0,
     "p->addControlPoint(Vec2(100.25,200.50));", "p->addControlPoint(Vec2(100.25,200.50));"},
    {SceneKind::Dressup, 2.0, true, false, SceneKind::LevelSelection, 2.0, 0,
     "p->addControlPoint(Vec2(100.25,200.50));", "p->addControlPoint(Vec2(100.25,200.50));"},
    {SceneKind::PhotoShoot, 2.0, true, false, SceneKind::LevelSelection, 0, 0.5f,
     "pos[0]=Vec2(100.25,200.50);", "pos[0]=Vec2(100.25,200.50);"},
};

// Runs each TEST_P below once per row of kFrameCases, so a new kind of screen needs a row there to
// be covered.
class EveryScreen : public SceneFrameTest, public ::testing::WithParamInterface<FrameCase> {};

INSTANTIATE_TEST_SUITE_P(Frame, EveryScreen, ::testing::ValuesIn(kFrameCases),
                         [](const auto& param) { return std::string(kindName(param.param.kind)); });

TEST_P(EveryScreen, IgnoresTouchesAndTheBackKeyUntilItsListenersAreRegistered) {
    const FrameCase& c = GetParam();
    ProbeScreen* screen = open(c.kind);
    // Stops 0.1 s short of the registration; the 0.2 s step further down then lands 0.1 s past it,
    // so the two taps bracket the delay.
    advance(c.registerDelay - 0.1);
    tap(100.25f, 200.5f);
    backKey();
    EXPECT_EQ(screen->touchesBegan, 0);
    EXPECT_TRUE(touchLines().empty());
    EXPECT_FALSE(exitCode().has_value());
    EXPECT_EQ(screen->getBackgroundSprite()->getNumberOfRunningActions(), 0u);

    advance(0.2);
    tap(100.25f, 200.5f);
    EXPECT_EQ(screen->touchesBegan, 1);
    // Longer than the slowest back-key exit of 2.0 s, so an early press that was merely postponed
    // would have started a second screen by now.
    advance(3.0);
    EXPECT_EQ(startedScreens().size(), 1u) << "the early back key must not act later";
}

TEST_P(EveryScreen, BackKeyLeavesOnceByTheScreensRule) {
    const FrameCase& c = GetParam();
    openInteractive(c.kind);
    double pressed = now();
    backKey();
    // The second press comes while the first is still being carried out: during the 2.0 s wait for
    // the spa, makeup and dress-up, or during the fade for level selection and the photo shoot.
    advance(0.1);
    backKey(); // a second press while the first one's work runs

    if (c.backExits) {
        EXPECT_EQ(exitCode(), 0);
        EXPECT_TRUE(Director::getInstance()->isEnded());
        return;
    }
    // The value must be the moment the screen started, not the moment of this call. Where
    // backAfter is 0, the target began before the 0.1 s step above, and the 0.06 s tolerance would
    // not absorb that step.
    double started = untilScreens(2, 3.0);
    ASSERT_GE(started, 0.0) << "no screen followed the back key";
    EXPECT_EQ(startedScreens()[1].kind, c.backTarget);
    EXPECT_NEAR(started - pressed, c.backAfter, 0.06);
    EXPECT_EQ(Director::getInstance()->isInTransition(), c.backFade > 0);
    if (c.backFade > 0) {
        // Moves to 0.05 s before the end of the fade, counted from its start, and the next step
        // goes 0.05 s past it. With a fade of 0.5 s that means looking at 0.45 s and 0.55 s.
        advance(started + c.backFade - 0.05 - now());
        EXPECT_TRUE(Director::getInstance()->isInTransition());
        advance(0.1);
        EXPECT_FALSE(Director::getInstance()->isInTransition());
    }
    // Gives the second press time to act as well; a delayed change of its own would come 2.0 s
    // after it and raise the count to 3.
    advance(2.5);
    EXPECT_EQ(startedScreens().size(), 2u);
    EXPECT_FALSE(exitCode().has_value());
}

TEST_P(EveryScreen, HeldOffTouchKeepsTheBackKeyOnlyWithItsOwnListener) {
    const FrameCase& c = GetParam();
    ProbeScreen* screen = openInteractive(c.kind);
    screen->HoldTouchOFF(5.0f);
    tap(100.25f, 200.5f);
    EXPECT_EQ(screen->touchesBegan, 0);
    backKey();
    // Outlasts the slowest exit of 2.0 s but stays inside the 5 s hold, so an exit seen here got
    // through while touches were off.
    advance(2.5);
    bool acted = exitCode().has_value() || startedScreens().size() > 1;
    // Leaving shows up as an exit code on the title screen and as a second screen on the others,
    // hence the two conditions.
    EXPECT_EQ(acted, c.ownListener);
}

TEST_P(EveryScreen, WritesItsDebugLineOnTouchEndAndCancel) {
    const FrameCase& c = GetParam();
    openInteractive(c.kind);
    // The first touch ends normally and the second is cancelled; each must write one line. The
    // values 100.25 and 200.5 are exact in binary, so two decimals print them without rounding.
    tap(100.25f, 200.5f);
    touchDown(100.25f, 200.5f);
    touchCancel(100.25f, 200.5f);
    EXPECT_EQ(touchLines(), (std::vector<std::string>{c.firstLine, c.secondLine}));
}

// --- The common first steps -------------------------------------------------------------------

struct InitCase {
    SceneKind kind;
    // Whether setting up the screen silences the effects that are still playing.
    bool stopsEffects;
    bool requestsAd;
    bool band;
    int whichLevel; // 7: left as it was
};

TEST_F(SceneFrameTest, CommonStepsFollowEachScreensRow) {
    const InitCase cases[] = {
        {SceneKind::Title, false, true, true, 0},  {SceneKind::LevelSelection, false, false, false, 7},
        {SceneKind::Spa, true, true, true, 1},     {SceneKind::Makeup, true, true, true, 2},
        {SceneKind::Dressup, true, true, true, 3}, {SceneKind::PhotoShoot, false, true, true, 4},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        // 7 is a value no row sets, so finding it afterwards proves that the level was left alone,
        // as level selection must do.
        whichLevel = 7;
        isAdRequested = false;
        host().clear();
        // A looping effect does not end by itself, so if it has stopped after the scene is made,
        // the set-up stopped it.
        uint32_t loop = AudioEngine::getInstance()->playEffect("TapItem.mp3", true);
        // The scene is made but never run. The common steps belong to its creation, so they can be
        // checked without advancing time.
        auto scene = makeFrameScene<ProbeScreen>(c.kind);
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        EXPECT_EQ(AudioEngine::getInstance()->isEffectPlaying(loop), !c.stopsEffects);
        EXPECT_EQ(host().count("requestNewInterstitial"), c.requestsAd ? 1u : 0u);
        EXPECT_EQ(bandsIn(scene->getChildren()[0]), c.band ? 1 : 0);
        EXPECT_EQ(whichLevel, c.whichLevel);
        // Ends the loop where the screen left it playing, so it does not carry over into the next
        // row.
        AudioEngine::getInstance()->stopAllEffects();
    }
}

TEST_F(SceneFrameTest, FailedInitialisationLeavesTheSceneEmpty) {
    // `false` makes buildContent() fail. The caller still gets a scene, but no half-built layer
    // may be attached to it.
    auto scene = makeFrameScene<ProbeScreen>(SceneKind::Makeup, false);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// --- Gating -----------------------------------------------------------------------------------

TEST_F(SceneFrameTest, HoldTouchOffReplacesAPendingEnable) {
    // The title is held by disabling the whole dispatcher and makeup by muting its own listener,
    // so the two kinds cover both ways of holding touches off.
    for (SceneKind kind : {SceneKind::Title, SceneKind::Makeup}) {
        SCOPED_TRACE(kindName(kind));
        freshDirector(768, 1024);
        ProbeScreen* screen = openInteractive(kind);
        screen->HoldTouchOFF(1.0f);
        advance(0.5);
        // The first hold would end at 1.0 s and this one ends at 1.5 s. The tap at 1.2 s tells
        // them apart: it gets through only if the first hold's enable is still pending.
        screen->HoldTouchOFF(1.0f);
        advance(0.7); // 1.2 s after the first hold, 0.7 s into the second
        tap(300, 300);
        EXPECT_EQ(screen->touchesBegan, 0);
        advance(0.3);
        tap(300, 300);
        EXPECT_EQ(screen->touchesBegan, 1);
    }
}

TEST_F(SceneFrameTest, WholeDispatcherHoldDoesNotOutliveItsScreen) {
    ProbeScreen* screen = openInteractive(SceneKind::Title);
    // The hold is longer than the 1.0 s fade, so it is still running when its screen goes. The
    // dispatcher is shared by all screens, and leaving it disabled would make the next one deaf.
    screen->HoldTouchOFF(3.0f);
    screen->changeScene(SceneKind::LevelSelection, 1.0f);
    advance(0.5);
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    advance(0.6); // the fade is over, the title screen gone
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

// --- Touch points and the tall-screen squeeze -------------------------------------------------

TEST_F(SceneFrameTest, TouchPointIsInTheSqueezedLayersOwnSpace) {
    struct Case {
        float width, height;
        bool tall;
        Vec2 tapped, expected;
        float scaleX, scaleY, topOffset;
    };
    // The squeeze scales about the screen centre, so the way back divides the distance from it by
    // 0.8. In portrait, y = 912 gives 512 + 400 / 0.8 = 1012; in landscape, x = 112 gives 512 -
    // 400 / 0.8 = 12. The top offset does not enter into it.
    const Case cases[] = {
        {768, 1024, true, {100, 912}, {100, 1012}, 1.0f, 0.8f, 130},
        {1024, 768, true, {112, 300}, {12, 300}, 0.8f, 1.0f, 130},
        {768, 1024, false, {100, 912}, {100, 912}, 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.tall ? " tall" : ""));
        freshDirector(c.width, c.height);
        isIphone5 = c.tall;
        ProbeScreen* screen = openInteractive(SceneKind::Makeup);
        EXPECT_FLOAT_EQ(screen->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(screen->getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(screen->getTopOffset(), c.topOffset);
        tap(c.tapped.x, c.tapped.y);
        EXPECT_NEAR(screen->getTouchPoint().x, c.expected.x, 1e-3);
        EXPECT_NEAR(screen->getTouchPoint().y, c.expected.y, 1e-3);
    }
}

// --- The top bar ------------------------------------------------------------------------------

TEST_F(SceneFrameTest, TopBarButtonsArePlacedByScreenOrientationAndTopOffset) {
    constexpr TopBarButton M = TopBarButton::Menu, N = TopBarButton::Next, C = TopBarButton::Camera,
                           V = TopBarButton::Video;
    struct Place {
        TopBarButton button;
        Vec2 landscape, portrait; // before topOffset
        int z;
    };
    struct Bar {
        SceneKind kind;
        std::vector<Place> places; // in the order the screen makes them
        Vec2 tallNext; // where the tall screen moves the next button (x landscape, x portrait); 0: stays
    };
    // The places are measured from the screen edges. The makeup menu button is 60 from the left
    // and 60 below the top, so y is 768 - 60 = 708 in landscape and 1024 - 60 = 964 in portrait; a
    // tall screen then adds 130, giving 1094.
    const Bar bars[] = {
        {SceneKind::Spa, {{M, {70, 698}, {70, 954}, 100}, {N, {954, 698}, {698, 954}, 100}}, {}},
        {SceneKind::Makeup,
         {{M, {60, 708}, {60, 964}, 100},
          {N, {964, 708}, {708, 964}, 100},
          {V, {60, 588}, {60, 844}, 100},
          {C, {180, 708}, {180, 964}, 100}},
         {}},
        {SceneKind::Dressup,
         {{M, {60, 708}, {60, 964}, 100},
          {N, {964, 708}, {708, 964}, 100},
          {C, {180, 708}, {180, 964}, 10},
          {V, {60, 588}, {60, 844}, 100}},
         {924, 668}},
        {SceneKind::PhotoShoot,
         {{M, {60, 708}, {60, 964}, 100}, {V, {180, 708}, {180, 964}, 100}, {C, {60, 578}, {60, 834}, 100}},
         {}},
    };
    struct Screen {
        float width, height;
        bool tall;
    };
    const Screen screens[] = {{768, 1024, true}, {1024, 768, true}, {1024, 768, false}};
    for (const Bar& bar : bars) {
        for (const Screen& sc : screens) {
            SCOPED_TRACE(testing::Message() << kindName(bar.kind) << " " << sc.width << "x" << sc.height
                                            << (sc.tall ? " tall" : ""));
            freshDirector(sc.width, sc.height);
            isIphone5 = sc.tall;
            ProbeScreen* screen = open(bar.kind);
            const bool landscape = sc.width > sc.height;
            const float top = sc.tall ? 130.0f : 0.0f;
            std::vector<Node*> made;
            for (Node* child : screen->getChildren()) {
                // Leaves the buttons only: the background is excluded by its pointer, and the band
                // is a ColorLayer, so the Sprite cast drops it.
                if (child != screen->getBackgroundSprite() && dynamic_cast<Sprite*>(child))
                    made.push_back(child);
            }
            ASSERT_EQ(made.size(), bar.places.size());
            for (size_t i = 0; i < bar.places.size(); ++i) {
                const Place& place = bar.places[i];
                Sprite* button = screen->topBarButton(place.button);
                // Compares the order of creation, not of drawing: the dress-up camera comes third
                // although its z-order of 10 is below the 100 of the buttons before it.
                ASSERT_EQ(button, made[i]) << "button " << i << " made out of order";
                Vec2 at = landscape ? place.landscape : place.portrait;
                float tallX = landscape ? bar.tallNext.x : bar.tallNext.y;
                // Only the dress-up next button has a tall place of its own. In portrait it stands
                // at x = 668 instead of 708, and its y still gets the 130.
                if (place.button == N && sc.tall && tallX > 0) at.x = tallX;
                EXPECT_EQ(button->getPosition(), (Vec2{at.x, at.y + top})) << "button " << i;
                EXPECT_EQ(button->getLocalZOrder(), place.z) << "button " << i;
            }
            // A button the screen does not have must come back as null. Callers rely on that when
            // they test the pointer before using it.
            for (TopBarButton absent : {M, N, C, V}) {
                bool listed = std::any_of(bar.places.begin(), bar.places.end(),
                                          [absent](const Place& p) { return p.button == absent; });
                if (!listed) {
                    EXPECT_EQ(screen->topBarButton(absent), nullptr);
                }
            }
            if (Sprite* next = screen->topBarButton(N); next && bar.kind == SceneKind::Makeup) {
                // The makeup next button starts full size but transparent, and pulses from the
                // moment it is made. These steps count from the opening, which is why this test
                // uses open() without the wait for the listeners.
                EXPECT_EQ(next->getOpacity(), 0);
                EXPECT_FLOAT_EQ(next->getScaleX(), 1.0f);
                advance(0.2);
                EXPECT_NEAR(next->getScaleX(), 0.9f, 1e-4) << "the pulse runs from the start";
                advance(0.2);
                EXPECT_NEAR(next->getScaleX(), 1.0f, 1e-4);
            } else if (next) {
                // The other next buttons are hidden the opposite way: opaque, but at scale 0.
                EXPECT_FLOAT_EQ(next->getScaleX(), 0.0f);
                EXPECT_FLOAT_EQ(next->getScaleY(), 0.0f);
                EXPECT_EQ(next->getOpacity(), 255);
            }
        }
    }
}

TEST_F(SceneFrameTest, TopBarHitOrderDecidesWhereButtonsOverlap) {
    // Next, video and camera are big enough to overlap around (400, 900); the menu button stays
    // a small placeholder away from that point.
    for (const char* picture : {"setting_next.png", "video ads.png", "Setting_Camera.png"})
        addPicture(picture, 800, 800);
    struct Case {
        SceneKind kind;
        bool nextReady;
        std::vector<std::string> hostCalls;
    };
    // Exactly one button may act. Next wins over video and camera in the spa and makeup, but video
    // wins over next in dress-up. In the photo shoot, which has no next button, video wins over
    // the camera.
    const Case cases[] = {
        {SceneKind::Spa, true, {"ShowFullScreenAd"}},
        {SceneKind::Makeup, true, {"ShowFullScreenAd"}},
        {SceneKind::Makeup, false, {}}, // transparent: it wins the tap and ignores it
        {SceneKind::Dressup, true, {"ShowRewardedVideo"}},
        {SceneKind::PhotoShoot, true, {"ShowRewardedVideo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << kindName(c.kind) << (c.nextReady ? "" : " (next transparent)"));
        freshDirector(768, 1024);
        ProbeScreen* screen = openInteractive(c.kind);
        if (Sprite* next = screen->topBarButton(TopBarButton::Next); next && c.nextReady) {
            // Puts the next button in its finished state by hand. The pulse is stopped first,
            // because a running scale action would overwrite the scale set here.
            next->stopAllActions();
            next->setScale(1.0f);
            next->setOpacity(255);
        }
        host().clear();
        clearTrace();
        tap(400, 900);
        std::vector<std::string> calls;
        for (const auto& call : host().calls())
            calls.push_back(call.method);
        EXPECT_EQ(calls, c.hostCalls);
        EXPECT_EQ(traceOf("sfx").empty(), c.hostCalls.empty()) << "a button that acts plays its tap sound";
    }
}

struct ButtonCase {
    SceneKind kind;
    TopBarButton button;
    SceneKind target;
    double after; // seconds from the tap to the start of the target
    // Interstitials shown right at the tap: the next button's own, or that of level selection
    // when the button builds it at once.
    unsigned adsAtTap;
    // True where the tap itself stops all effects. Only the dress-up menu button does, as it
    // builds level selection at once.
    bool stopsEffects;
    // The button's opacity right after the touch begins, having been set to 255 beforehand. The
    // photo-shoot menu button is the only one that changes it, to 254.
    uint8_t opacityAfterTap;
};

TEST_F(SceneFrameTest, MenuAndNextButtonsLeaveByEachScreensRule) {
    const ButtonCase cases[] = {
        {SceneKind::Spa, TopBarButton::Menu, SceneKind::LevelSelection, 0.5, 0, false, 255},
        {SceneKind::Makeup, TopBarButton::Menu, SceneKind::LevelSelection, 0.5, 0, false, 255},
        {SceneKind::Dressup, TopBarButton::Menu, SceneKind::LevelSelection, 0.0, 1, true, 255},
        {SceneKind::PhotoShoot, TopBarButton::Menu, SceneKind::LevelSelection, 0.4, 0, false, 254},
        {SceneKind::Spa, TopBarButton::Next, SceneKind::Makeup, 0.5, 1, false, 255},
        {SceneKind::Makeup, TopBarButton::Next, SceneKind::Dressup, 0.4, 1, false, 255},
        {SceneKind::Dressup, TopBarButton::Next, SceneKind::PhotoShoot, 0.4, 1, false, 255},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << kindName(c.kind) << (c.button == TopBarButton::Menu ? " menu" : " next"));
        freshDirector(768, 1024);
        ProbeScreen* screen = openInteractive(c.kind);
        Sprite* button = screen->topBarButton(c.button);
        ASSERT_NE(button, nullptr);
        // Makes hidden or transparent next buttons tappable; without this they would ignore the
        // touch. A menu button goes through the same steps so that each case starts alike.
        button->stopAllActions();
        button->setScale(1.0f);
        button->setOpacity(255);
        host().clear();
        clearTrace();
        double tapped = now();
        // Only the start of a touch is sent, so everything checked next has to happen on touch
        // down, not on release.
        touchDown(onScreen(button).x, onScreen(button).y);
        EXPECT_EQ(button->getOpacity(), c.opacityAfterTap);
        EXPECT_EQ(host().count("ShowFullScreenAd"), c.adsAtTap);
        std::vector<std::string> sounds = traceOf("sfx");
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_NE(sounds[0].find("TapButton.mp3"), std::string::npos);
        EXPECT_EQ(traceOf("sfx-stop-all").size(), c.stopsEffects ? 1u : 0u);

        double started = untilScreens(2, 2.0);
        ASSERT_GE(started, 0.0) << ::testing::PrintToString(trace());
        EXPECT_EQ(startedScreens()[1].kind, c.target);
        // One frame is added to the delay because the change shows at a frame step, not between
        // two. The 0.05 s tolerance is about three frames at 60 per second.
        EXPECT_NEAR(started - tapped, c.after + 1.0 / 60, 0.05);
        EXPECT_TRUE(Director::getInstance()->isInTransition()) << "every top-bar exit fades for 1.0 s";
        // Still fading 0.95 s later, which rules out the shorter 0.5 s fade that some back-key
        // exits use.
        advance(0.95);
        EXPECT_TRUE(Director::getInstance()->isInTransition());
    }
}

TEST_F(SceneFrameTest, VideoButtonAsksForTheRewardedVideoAndStays) {
    struct Case {
        SceneKind kind;
        bool tapFeedback;
    };
    const Case cases[] = {
        {SceneKind::Makeup, true}, {SceneKind::Dressup, false}, {SceneKind::PhotoShoot, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        freshDirector(768, 1024);
        ProbeScreen* screen = openInteractive(c.kind);
        // Both flags start as true so that resetting them is a real change. They are saved before
        // clearTrace(), so the trace compared below holds only what the button wrote.
        saveSetting(kIsVideoClosedKey, true);
        saveSetting(kIsVideoCompletedKey, true);
        host().clear();
        clearTrace();
        Sprite* video = screen->topBarButton(TopBarButton::Video);
        tapNode(video);
        EXPECT_EQ(host().count("ShowRewardedVideo"), 1u);
        EXPECT_EQ(traceOf("settings"), (std::vector<std::string>{"settings isVideoClosed=false",
                                                                 "settings isVideoCompleted=false"}));
        ASSERT_EQ(traceOf("sfx").size(), 1u);
        EXPECT_NE(traceOf("sfx")[0].find("TapButton.mp3"), std::string::npos);
        EXPECT_EQ(video->getNumberOfRunningActions() > 0, c.tapFeedback);
        // Far longer than the 0.5 s the slowest button exit takes, so a change of screen set off
        // by this button would have shown up.
        advance(3.0);
        EXPECT_EQ(startedScreens().size(), 1u);
    }
}

TEST_F(SceneFrameTest, MakeupNextButtonStartsTransparentAndPulsing) {
    ProbeScreen* screen = openInteractive(SceneKind::Makeup);
    Sprite* next = screen->topBarButton(TopBarButton::Next);
    EXPECT_EQ(next->getOpacity(), 0);
    // The one running action is the pulse. It goes on while the button is transparent, so running
    // actions do not tell whether the button is ready.
    EXPECT_EQ(next->getNumberOfRunningActions(), 1u);
    tapNode(next);
    // A next button that acted would leave after 0.4 s, so 2.0 s is enough to see that the tap was
    // ignored.
    advance(2.0);
    EXPECT_EQ(startedScreens().size(), 1u);
    EXPECT_EQ(host().count("ShowFullScreenAd"), 0u);
}

// The spa and dress-up next buttons wait at scale 0 until the activity is done: a tap exactly on
// their place must neither show the interstitial nor leave.
TEST_F(SceneFrameTest, AHiddenNextButtonIgnoresATapOnItsVeryPlace) {
    for (SceneKind kind : {SceneKind::Spa, SceneKind::Dressup}) {
        SCOPED_TRACE(kindName(kind));
        freshDirector(768, 1024);
        ProbeScreen* screen = openInteractive(kind);
        Sprite* next = screen->topBarButton(TopBarButton::Next);
        // Checks the starting condition: if the button were already visible, a tap on it would
        // rightly leave and the test would say nothing about hidden ones.
        ASSERT_FLOAT_EQ(next->getScaleX(), 0.0f);
        host().clear();
        clearTrace();
        tapNode(next);
        advance(2.0);
        EXPECT_EQ(host().count("ShowFullScreenAd"), 0u);
        EXPECT_TRUE(traceOf("sfx").empty());
        EXPECT_EQ(startedScreens().size(), 1u);
    }
}

// The end of an activity: the phase celebration, and the next button, opaque, pulsing at the
// activity's pace (growing into view where it was hidden).
TEST_F(SceneFrameTest, CompletionLightsTheNextButtonAtEachActivitysPace) {
    // `pulse` is the time of one leg. The scale reaches 0.9 after the first and 1.0 after the
    // second, so the spa button is at full size after 0.4 s and the dress-up one after 2.0 s.
    const struct {
        SceneKind kind;
        float pulse;
    } cases[] = {{SceneKind::Spa, 0.2f}, {SceneKind::Makeup, 1.0f}, {SceneKind::Dressup, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        freshDirector(768, 1024);
        ProbeScreen* screen = openInteractive(c.kind);
        Sprite* next = screen->topBarButton(TopBarButton::Next);
        // 1 for makeup, whose button pulses already, and 0 for the spa and dress-up. Completion
        // must add exactly one action to whichever it was.
        const size_t before = next->getNumberOfRunningActions();
        clearTrace();
        screen->celebrateCompletion();
        EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
        EXPECT_EQ(particlesFrom("PhaseCompleteParticle.plist"), 1u);
        EXPECT_EQ(next->getOpacity(), 255);
        EXPECT_EQ(next->getNumberOfRunningActions(), before + 1);
        // The makeup button pulses on its own already; the hidden ones grow out of scale 0.
        if (before > 0) continue;
        advance(c.pulse);
        EXPECT_NEAR(next->getScaleX(), 0.9f, 0.01f);
        advance(c.pulse);
        EXPECT_NEAR(next->getScaleX(), 1.0f, 0.01f);
    }
}

TEST_F(SceneFrameTest, CameraFlashCoversTheWholeDesignAreaAndGoesAway) {
    struct Case {
        float width, height;
        bool tall;
        Size flashSize;
        float flashY;
    };
    // The flash is 1.27 times as high as the screen: 1024 x 1.27 = 1300.48 and 768 x 1.27 =
    // 975.36. On a tall screen it starts 130 lower, by the same amount as the top offset.
    const Case cases[] = {
        {768, 1024, true, {768, 1300.48f}, -130},
        {1024, 768, true, {1024, 975.36f}, -130},
        {768, 1024, false, {768, 1300.48f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.tall ? " tall" : ""));
        freshDirector(c.width, c.height);
        isIphone5 = c.tall;
        ProbeScreen* screen = openInteractive(SceneKind::Makeup);
        size_t before = screen->getChildrenCount();
        clearTrace();
        Sprite* camera = screen->topBarButton(TopBarButton::Camera);
        touchDown(onScreen(camera).x, onScreen(camera).y);
        // Ends the case if no flash was added; children.back() would then be some other node and
        // the checks on it would mislead.
        ASSERT_EQ(screen->getChildrenCount(), before + 1);
        Node* flash = screen->getChildren().back();
        ASSERT_NE(dynamic_cast<ColorLayer*>(flash), nullptr);
        // 200 lies above the 100 of the top-bar buttons, so the flash covers them too.
        EXPECT_EQ(flash->getLocalZOrder(), 200);
        EXPECT_NEAR(flash->getContentSize().width, c.flashSize.width, 1e-2);
        EXPECT_NEAR(flash->getContentSize().height, c.flashSize.height, 1e-2);
        EXPECT_EQ(flash->getPosition(), (Vec2{0, c.flashY}));
        EXPECT_EQ(flash->getOpacity(), 150);
        EXPECT_EQ(flash->getColor(), Color3B::white());
        ASSERT_EQ(traceOf("sfx").size(), 1u);
        EXPECT_NE(traceOf("sfx")[0].find("camera.mp3"), std::string::npos);

        touchUp(onScreen(camera).x, onScreen(camera).y);
        tap(onScreen(camera).x, onScreen(camera).y); // during the tap feedback: ignored
        EXPECT_EQ(traceOf("sfx").size(), 1u);
        // The second tap may add neither a sound nor another flash; a flash on top of the first
        // would leave an extra child here.
        EXPECT_EQ(screen->getChildrenCount(), before + 1);
        advance(0.05);
        EXPECT_EQ(screen->getChildrenCount(), before) << "the flash lasts 0.1 s";
    }
}

} // namespace
