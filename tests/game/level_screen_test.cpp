// Level selection: paging, choosing an activity, the page shown on return, leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameGlobals.h"
#include "LevelScreen.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/host_channel.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "harness.h"

using namespace engine;

namespace {

enum class Arrow { Next, Previous };

// Fixture for level selection: a test enters the screen through open and then looks at the running
// scene. The sprite helpers search afresh on each call and keep no pointers, so they stay right
// after a change of scene or director.
class LevelScreenTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
        // Entries big enough to tap anywhere in their middle.
        for (int i = 1; i <= 4; ++i)
            addPicture("Level" + std::to_string(i) + ".png", 520, 600);
    }
    // Level selection entered with whichLevel = `level`, listening.
    LevelScreen* open(int level) {
        // The starting page follows from whichLevel, so it has to be set before the scene is
        // created. The 2.05 s then carry the screen to where it listens to taps and keys.
        whichLevel = level;
        Director::getInstance()->runWithScene(LevelScreen::createScene());
        advance(2.05);
        return screen();
    }
    LevelScreen* screen() const { return dynamic_cast<LevelScreen*>(runningScreen()); }
    Sprite* arrow(Arrow which) const {
        // Both arrows show the same picture; the next arrow comes first.
        std::vector<Sprite*> arrows;
        for (Sprite* s : spritesInDrawingOrder(runningScreen())) {
            if (s->getPictureName() == "setting_next.png") arrows.push_back(s);
        }
        // at() throws when fewer than two arrows are drawn, which fails the test instead of
        // reading past the vector.
        return arrows.at(which == Arrow::Next ? 0 : 1);
    }
    // Pictures count from 1 and pages from 0: page 0 is Level1.png, the spa's, and page 3 is
    // Level4.png.
    Sprite* entry(int page) const { return findSprite("Level" + std::to_string(page + 1) + ".png"); }
    // A tap in the middle of a node's box.
    void tapInside(const Node* node) {
        // The bounding box is in the parent's coordinates, so the parent converts its middle to
        // world space. The node's position will not do: an entry's position lies on its top edge.
        Rect box = node->getBoundingBox();
        Vec2 p = node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
        tap(p.x, p.y);
    }
    // Game time of the first trace line of `kind`, -1 if none.
    double firstTimeOf(const std::string& kind) const {
        // A trace line is a time, a space and the rest. The whole rest has to equal `kind`, so a
        // line that carries anything after the kind does not match.
        for (const std::string& line : trace()) {
            size_t space = line.find(' ');
            if (line.compare(space + 1, std::string::npos, kind) == 0)
                return std::stod(line.substr(0, space));
        }
        return -1;
    }
    // The shown page: only its entry has a size, and the arrows follow the page rule.
    void expectPage(int page) {
        EXPECT_EQ(screen()->getLevelPage(), page);
        for (int p = 0; p <= 3; ++p)
            EXPECT_FLOAT_EQ(entry(p)->getScaleX(), p == page ? 1.0f : 0.0f) << "entry " << p;
        EXPECT_EQ(arrow(Arrow::Next)->getOpacity(), page == 3 ? 150 : 255);
        EXPECT_EQ(arrow(Arrow::Previous)->getOpacity(), page == 1 ? 150 : 255);
    }
};

struct Step {
    Arrow arrow;
    double after; // seconds since the step before
    bool acts;
    int page;
};

struct PagingCase {
    const char* name;
    int whichLevel;
    int startPage;
    std::vector<Step> steps;
};

} // namespace

TEST_F(LevelScreenTest, EntersWithTheInterstitialAndTheBandOverItsBackground) {
    open(0);
    EXPECT_EQ(host().count("ShowFullScreenAd"), 1u);
    EXPECT_EQ(host().count("requestNewInterstitial"), 0u);
    std::vector<Sprite*> drawn = spritesInDrawingOrder(screen());
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front()->getPictureName(), "Levelbg.png");
    Sprite* home = findSprite("home.png");
    EXPECT_TRUE(home->isFlippedX());
    EXPECT_TRUE(arrow(Arrow::Previous)->isFlippedX());
    EXPECT_FALSE(arrow(Arrow::Next)->isFlippedX());
    for (const Sprite* s : {home, arrow(Arrow::Next), arrow(Arrow::Previous)}) {
        EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << "its wobble";
    }
}

TEST_F(LevelScreenTest, PlacesFollowTheWindowsShape) {
    struct Case {
        const char* name;
        float width, height;
        Vec2 entries, next, previous, home;
    };
    // In landscape the arrows stand 60 in from the sides at half height: 1024 - 60 = 964 and 768 /
    // 2 = 384. Home is 60 below the top edge, then raised by 130: 768 - 60 + 130 = 838, and in
    // portrait 1024 - 60 + 130 = 1094.
    const Case cases[] = {
        {"landscape", 1024, 768, {512, 744}, {964, 384}, {60, 384}, {60, 838}},
        {"portrait", 768, 1024, {384, 872}, {708, 512}, {60, 512}, {60, 1094}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirector(c.width, c.height);
        isIphone5 = true; // as every launch leaves it: the home button rises by 130
        open(0);
        for (int page = 0; page <= 3; ++page)
            EXPECT_EQ(entry(page)->getPosition(), c.entries) << "entry " << page;
        EXPECT_EQ(arrow(Arrow::Next)->getPosition(), c.next);
        EXPECT_EQ(arrow(Arrow::Previous)->getPosition(), c.previous);
        EXPECT_EQ(findSprite("home.png")->getPosition(), c.home);
        EXPECT_EQ(findSprite("Levelbg.png")->getPosition(), (Vec2{c.width / 2, c.height / 2}));
        // The shown entry hangs from the middle of its top edge.
        const Rect box = entry(1)->getBoundingBox();
        EXPECT_FLOAT_EQ(box.midX(), c.entries.x);
        EXPECT_FLOAT_EQ(box.maxY(), c.entries.y);
    }
}

TEST_F(LevelScreenTest, ArrowsPageWithinTheThreeActivities) {
    // In the second case the arrow refuses a tap 0.2 s after the accepted one and takes the next,
    // 0.5 s after the accepted one, so a refused tap does not prolong the wait.
    const PagingCase cases[] = {
        {"from the title",
         0,
         1,
         {{Arrow::Next, 0.5, true, 2}, {Arrow::Next, 0.5, true, 3}, {Arrow::Next, 0.5, false, 3}}},
        {"a second tap while the arrow swells back",
         0,
         1,
         {{Arrow::Next, 0.5, true, 2}, {Arrow::Next, 0.2, false, 2}, {Arrow::Next, 0.3, true, 3}}},
        {"back from makeup", 2, 1, {{Arrow::Previous, 0.5, false, 1}, {Arrow::Next, 0.5, true, 2}}},
        {"back from dress-up", 3, 2, {{Arrow::Previous, 0.5, true, 1}, {Arrow::Next, 0.5, true, 2}}},
        {"back from the photo shoot", 4, 3, {{Arrow::Next, 0.5, false, 3}, {Arrow::Previous, 0.5, true, 2}}},
        // The spa is no page of level selection: coming back from it shows the first one (page 0,
        // the spa's picture, left the previous arrow lit, and its tap read before the list).
        {"back from the spa", 1, 1, {{Arrow::Previous, 0.5, false, 1}, {Arrow::Next, 0.5, true, 2}}},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirector(768, 1024);
        // effectsPlayed counts from the last clear, so each case starts at 0 and `presses` can add
        // up over its steps.
        clearTrace();
        open(c.whichLevel);
        // The starting page is there at once, without its spring.
        expectPage(c.startPage);
        EXPECT_EQ(entry(c.startPage)->getNumberOfRunningActions(), 0u);
        std::vector<std::string> lines = logLines();
        // The logged number is the starting page, not the level come back from: whichLevel 4 logs
        // "whichLevel3". From the title, with whichLevel 0, there is no such line.
        bool logged =
            std::find(lines.begin(), lines.end(), "whichLevel" + std::to_string(c.startPage)) != lines.end();
        EXPECT_EQ(logged, c.whichLevel != 0);

        size_t presses = 0;
        for (const Step& step : c.steps) {
            advance(step.after);
            tapNode(arrow(step.arrow));
            presses += step.acts ? 1 : 0;
            // The page number changes with the tap itself, while the entries are still springing;
            // their sizes are therefore compared only after the last step.
            EXPECT_EQ(screen()->getLevelPage(), step.page);
            EXPECT_EQ(effectsPlayed("TapButton.mp3"), presses);
        }
        advance(1.05); // the last spring is over
        expectPage(c.steps.back().page);
    }
}

TEST_F(LevelScreenTest, EntryAnswersOnlyOnceItsSpringIsOver) {
    open(0);
    tapNode(arrow(Arrow::Next));
    advance(0.5);
    // This tap comes 0.5 s into the spring and is dropped, not kept for later: a second on, level
    // selection is still the only screen started.
    tapInside(entry(2));
    EXPECT_EQ(whichLevel, 0);
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), 0u);
    advance(1.0);
    EXPECT_EQ(startedScreens().size(), 1u);

    clearTrace();
    const double tapped = now();
    tapInside(entry(2));
    // An entry sets whichLevel to its page plus 1 at once, here 2 + 1 = 3, though the new screen
    // starts only 0.5 s later. Input is off in between, so a second tap cannot change the level.
    EXPECT_EQ(whichLevel, 3);
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), 1u);
    EXPECT_EQ(effectsPlayed("Sparkle_"), 1u);
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    const double started = untilScreens(2, 1.0);
    ASSERT_GE(started, 0.0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::Dressup);
    EXPECT_NEAR(started - tapped, 0.5, 0.05);
    EXPECT_NEAR(firstTimeOf("sfx-stop-all"), tapped + 0.5, 0.03) << "the redirect stops the sound effects";
    advance(0.95);
    EXPECT_TRUE(Director::getInstance()->isInTransition()) << "a 1.0 s fade";
}

// All entries hang from the same point; the hidden ones (scale 0) must not catch a tap there.
TEST_F(LevelScreenTest, ATapOnTheHangingPointOpensOnlyTheShownEntry) {
    isIphone5 = true;
    open(0);
    advance(1.0);
    const Vec2 hangingPoint = onScreen(entry(1));
    EXPECT_FLOAT_EQ(hangingPoint.x, 384);
    EXPECT_FLOAT_EQ(hangingPoint.y, 800) << "layer (384, 872) on the squeezed screen";
    tap(hangingPoint.x, hangingPoint.y);
    // Had a hidden entry answered too, whichLevel could have ended at another number, or
    // TapItem.mp3 would have played more than once.
    EXPECT_EQ(whichLevel, 2) << "the makeup entry alone";
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), 1u);
    ASSERT_GE(untilScreens(2, 1.0), 0.0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::Makeup);
}

TEST_F(LevelScreenTest, RedirectOpensNothingForAnActivityNotOffered) {
    LevelScreen* levels = open(0);
    // Levels 2 to 4 open makeup, dress-up and the photo shoot; 0 and 1 lie below that range and 5
    // just above it. The 1.5 s leave ample room for a start as late as an entry's 0.5 s.
    for (int level : {0, 1, 5}) {
        whichLevel = level;
        levels->LevelRedirect();
    }
    advance(1.5);
    EXPECT_EQ(startedScreens().size(), 1u);
}

TEST_F(LevelScreenTest, ComingBackFromThePhotoShootShowsItsPage) {
    open(0);
    for (int i = 0; i < 2; ++i) {
        tapNode(arrow(Arrow::Next));
        advance(0.5);
    }
    advance(1.0);
    tapInside(entry(3));
    ASSERT_GE(untilScreens(2, 1.0), 0.0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::PhotoShoot);
    advance(2.1);
    // Clearing the trace keeps the list of started screens, so the return is still the third one,
    // index 2.
    clearTrace();
    backKey();
    ASSERT_GE(untilScreens(3, 1.0), 0.0);
    EXPECT_EQ(startedScreens()[2].kind, SceneKind::LevelSelection);
    expectPage(3);
    EXPECT_EQ(entry(3)->getNumberOfRunningActions(), 0u);
    std::vector<std::string> lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "whichLevel3"), lines.end());
}

TEST_F(LevelScreenTest, HomeAndBackKeyGoToTheTitleThroughTheirFades) {
    struct Case {
        const char* name;
        bool home;
        float fade;
    };
    for (const Case& c : {Case{"home", true, 1.0f}, Case{"back key", false, 0.5f}}) {
        SCOPED_TRACE(c.name);
        freshDirector(768, 1024);
        open(0);
        clearTrace();
        const double pressed = now();
        if (c.home) {
            // Home acts on the touch going down: no release is sent, and the sound has already
            // played. The title then starts without the 0.5 s that an entry waits.
            touchDown(onScreen(findSprite("home.png")).x, onScreen(findSprite("home.png")).y);
            EXPECT_EQ(effectsPlayed("TapButton.mp3"), 1u);
        } else {
            backKey();
        }
        const double started = untilScreens(2, 1.0);
        ASSERT_GE(started, 0.0);
        EXPECT_EQ(startedScreens().back().kind, SceneKind::Title);
        EXPECT_NEAR(started, pressed, 0.05);
        // These two steps bracket the end of the fade: for home it still runs 0.95 s after the
        // start and is over at 1.05 s, for the back key 0.45 s and 0.55 s.
        advance(c.fade - 0.05);
        EXPECT_TRUE(Director::getInstance()->isInTransition());
        advance(0.1);
        EXPECT_FALSE(Director::getInstance()->isInTransition());
    }
}
