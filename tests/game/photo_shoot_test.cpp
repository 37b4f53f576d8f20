// The photo shoot: backdrops, mirroring the girl, and what wins a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameGlobals.h"
#include "PhotoShoot.h"
#include "engine/platform/host_channel.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "harness.h"

using namespace engine;

namespace {

// Fixture for these tests: it opens the real photo shoot and reaches the girl through it. The
// helpers look the running screen up on each call, so they follow whatever screen runs at that
// moment.
class PhotoShootTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
        addPicture("Photoshoot Next.png", 110, 110);
    }
    // The photo shoot, listening, with the first dress of `dress` points.
    PhotoShoot* open(Size dress = {440, 960}) {
        // The dress size decides where the girl can be tapped, so it is registered before the
        // scene is built.
        addPicture("DV_Dress1.png", static_cast<int>(dress.width), static_cast<int>(dress.height));
        Director::getInstance()->runWithScene(PhotoShoot::createScene());
        // The photo shoot registers its listeners 2.0 s after opening; the extra 0.05 s puts the
        // first tap just past that.
        advance(2.05);
        return screen();
    }
    // Gives null once another kind of screen runs. girl() dereferences the result, so it may be
    // called only while the photo shoot is up.
    PhotoShoot* screen() const { return dynamic_cast<PhotoShoot*>(runningScreen()); }
    Layer* girl() const { return screen()->getCharacter().characterLayer; }
    // Reduces the recorded host calls to their method names, in call order, so a test can compare
    // the whole sequence and also catch a call it did not expect.
    std::vector<std::string> hostCalls() {
        std::vector<std::string> calls;
        for (const auto& call : host().calls())
            calls.push_back(call.method);
        return calls;
    }
};

} // namespace

TEST_F(PhotoShootTest, OpensOnTheFirstBackdropWithTheGirlDressedAndTheArrowOverHer) {
    // Both choices are set before open() because the girl is dressed while the scene is built.
    // Dress 3 must appear as DV_Dress3.png, while eyebrow 4 must leave MV_Eyebrow0.png in place.
    WhichDressTouch = 3;
    WhichEyeBrowTouch = 4;
    PhotoShoot* shoot = open();
    EXPECT_EQ(whichLevel, 4);
    EXPECT_EQ(shoot->getBackgroundIndex(), 1);
    EXPECT_FALSE(shoot->isCharacterMirrored());
    EXPECT_EQ(host().count("requestNewInterstitial"), 1u);

    std::vector<std::string> drawn;
    for (const Sprite* s : spritesInDrawingOrder(shoot))
        drawn.push_back(s->getPictureName());
    // Stops the test here if too little is drawn, since drawn[1] and drawn.end() - 5 below would
    // otherwise reach outside the vector.
    ASSERT_GE(drawn.size(), 5u);
    EXPECT_EQ(drawn.front(), "PhotoShootBkg1.png");
    EXPECT_EQ(drawn[1], "DV_body.png");
    // The arrow comes after the girl, whose earrings are her last layer, then the top bar.
    const std::vector<std::string> last(drawn.end() - 5, drawn.end());
    EXPECT_EQ(last, (std::vector<std::string>{"MV_Earing1.png", "Photoshoot Next.png", "setting_Menu.png",
                                              "video ads.png", "Setting_Camera.png"}));
    EXPECT_NE(findSprite("DV_Dress3.png"), nullptr);
    EXPECT_NE(findSprite("MV_Eyebrow0.png"), nullptr) << "eyebrows stay in the makeup scene";
    // A child of her layer takes on that layer's scale, so the shoes flip together with her when
    // she is mirrored.
    EXPECT_EQ(findSprite("DV_Shoes0.png")->getParent(), girl());
}

TEST_F(PhotoShootTest, TenArrowTapsCycleTheBackdropsBackToTheFirstWithACelebrationEach) {
    PhotoShoot* shoot = open();
    Sprite* arrow = findSprite("Photoshoot Next.png");
    // The sprite is looked up once, under its first picture name. The loop then reads new names
    // from the same pointer, so a backdrop change must swap the picture and keep the sprite.
    Sprite* backdrop = findSprite("PhotoShootBkg1.png");
    clearTrace();
    for (int tap = 1; tap <= 10; ++tap) {
        tapNode(arrow);
        // The first tap shows backdrop 2 and the ninth shows 10; the tenth wraps round to 1.
        const int shown = tap == 10 ? 1 : tap + 1;
        EXPECT_EQ(shoot->getBackgroundIndex(), shown);
        EXPECT_EQ(backdrop->getPictureName(), "PhotoShootBkg" + std::to_string(shown) + ".png");
        EXPECT_EQ(effectsPlayed("ViewDone.mp3"), static_cast<size_t>(tap));
        EXPECT_EQ(effectsPlayed("TapItem.mp3"), static_cast<size_t>(tap));
        EXPECT_EQ(particlesFrom("PhaseCompleteParticle.plist"), static_cast<size_t>(tap));
        // Outlasts the arrow's tap feedback; a shorter wait would have the next tap ignored and
        // the counts would fall behind.
        advance(0.45);
    }
    EXPECT_FALSE(shoot->isCharacterMirrored());
}

// Brackets the length of the feedback: a second tap after 0.3 s is dropped and the index stays 2,
// while one 0.1 s later is taken and gives 3.
TEST_F(PhotoShootTest, ArrowTapDuringItsFeedbackDoesNothing) {
    PhotoShoot* shoot = open();
    Sprite* arrow = findSprite("Photoshoot Next.png");
    tapNode(arrow);
    advance(0.3);
    tapNode(arrow);
    EXPECT_EQ(shoot->getBackgroundIndex(), 2);
    advance(0.1);
    tapNode(arrow);
    EXPECT_EQ(shoot->getBackgroundIndex(), 3);
}

TEST_F(PhotoShootTest, TwoTapsOnTheGirlMirrorAndRestoreHerAtHerSize) {
    PhotoShoot* shoot = open();
    clearTrace();
    // The first dress is 440 x 960: she answers in (220, 480) to (520, 1080).
    tap(300, 600);
    EXPECT_TRUE(shoot->isCharacterMirrored());
    // Mirroring changes only the sign of the horizontal scale. The size stays 0.8 on both axes, so
    // the second tap can restore her exactly.
    EXPECT_FLOAT_EQ(girl()->getScaleX(), -0.8f);
    EXPECT_FLOAT_EQ(girl()->getScaleY(), 0.8f);
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), 1u);
    // The area stays put when she moves across.
    tap(300, 600);
    EXPECT_FALSE(shoot->isCharacterMirrored());
    EXPECT_FLOAT_EQ(girl()->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(girl()->getScaleY(), 0.8f);
    EXPECT_EQ(girl()->getPosition(), (Vec2{60, 50}));
}

TEST_F(PhotoShootTest, MirroredGirlStandsAcrossTheMiddleOfHerLayerInEitherOrientation) {
    struct Case {
        const char* name;
        float width, height;
        // The line is half the screen width plus the 60 her layer is offset by: 512 + 60 = 572 in
        // landscape, 384 + 60 = 444 in portrait. The arrow sits 60 in from the right edge at half
        // height.
        float mirrorLine;
        Vec2 arrow;
    };
    const Case cases[] = {
        {"landscape", 1024, 768, 572, {964, 384}},
        {"portrait", 768, 1024, 444, {708, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirector(c.width, c.height);
        isIphone5 = true; // the squeezed layer, as every launch leaves it
        PhotoShoot* shoot = open();
        EXPECT_EQ(findSprite("PhotoShootBkg1.png")->getPosition(), (Vec2{c.width / 2, c.height / 2}));
        EXPECT_EQ(findSprite("Photoshoot Next.png")->getPosition(), c.arrow);
        // Her body and her head, in the scene layer's space.
        const Character& her = shoot->getCharacter();
        // Converts a node's screen position back into the scene layer's space, which takes the
        // squeeze out, so the results compare directly with the unsqueezed numbers in the table.
        auto placeOf = [shoot](const Node* n) { return shoot->convertToNodeSpace(onScreen(n)); };
        const Vec2 body = placeOf(her.bodySprite), head = placeOf(her.baseHeadSprite);
        const Size size = girl()->getBoundingBox().size;

        // tap() takes screen coordinates, but (300, 600) is a point of her area in layer space. It
        // has to be converted, because the squeeze moves it on screen.
        const Vec2 inHerArea = shoot->convertToWorldSpace({300, 600});
        tap(inHerArea.x, inHerArea.y);
        ASSERT_TRUE(shoot->isCharacterMirrored());
        // A reflected point and its origin lie equally far from the line. In portrait, x = 300
        // would land at 588, and (300 + 588) / 2 = 444. Checking the body and the head shows that
        // the whole figure turns about one line.
        for (auto [before, after] :
             {std::pair{body, placeOf(her.bodySprite)}, std::pair{head, placeOf(her.baseHeadSprite)}}) {
            EXPECT_NEAR((before.x + after.x) / 2, c.mirrorLine, 1e-3);
            EXPECT_NEAR(after.y, before.y, 1e-3);
        }
        EXPECT_NEAR(girl()->getBoundingBox().size.width, size.width, 1e-3);
        EXPECT_NEAR(girl()->getBoundingBox().size.height, size.height, 1e-3);
    }
}

TEST_F(PhotoShootTest, TapAreaFollowsTheDressPictureWorn) {
    addPicture("DV_Dress5.png", 200, 300); // her area: (100, 150) to (400, 750)
    struct Case {
        const char* name;
        int dress;
        Vec2 tapped;
        bool mirrors;
    };
    // The area starts at half the dress size and is 300 x 600. The first dress gives (220, 480) to
    // (520, 1080), which leaves out (150, 200) and holds (510, 1070); the small dress does the
    // reverse.
    const Case cases[] = {
        {"low left, first dress", 0, {150, 200}, false},
        {"low left, small dress", 5, {150, 200}, true},
        {"high right, first dress", 0, {510, 1070}, true},
        {"high right, small dress", 5, {510, 1070}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirector(768, 1024);
        WhichDressTouch = c.dress;
        PhotoShoot* shoot = open();
        tap(c.tapped.x, c.tapped.y);
        EXPECT_EQ(shoot->isCharacterMirrored(), c.mirrors);
    }
}

TEST_F(PhotoShootTest, HerTapAreaBeatsATopBarButtonItCovers) {
    struct Case {
        const char* name;
        Size dress;
        Vec2 tapped;
        bool mirrors;
        std::vector<std::string> hostCalls;
        size_t screens;
    };
    // The dress sizes move her area on or off a fixed button. A 300 x 1700 dress gives (150, 850)
    // to (450, 1450), which covers the video button at (180, 964); a 100 x 1700 one starts at x =
    // 50 and covers the menu button at (60, 964).
    const Case cases[] = {
        {"video button clear of her", {440, 960}, {180, 964}, false, {"ShowRewardedVideo"}, 1},
        {"video button under her", {300, 1700}, {180, 964}, true, {}, 1},
        {"menu button clear of her", {440, 960}, {60, 964}, false, {}, 2},
        {"menu button under her", {100, 1700}, {60, 964}, true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirector(768, 1024);
        PhotoShoot* shoot = open(c.dress);
        // Opening the screen already requested an interstitial; that call must not show up among
        // those of the tap.
        host().clear();
        tap(c.tapped.x, c.tapped.y);
        EXPECT_EQ(shoot->isCharacterMirrored(), c.mirrors);
        // Read before time moves on: the menu button changes the screen only after its bounce, and
        // level selection then makes host calls of its own.
        EXPECT_EQ(hostCalls(), c.hostCalls);
        advance(1.5);
        EXPECT_EQ(startedScreens().size(), c.screens);
    }
}

TEST_F(PhotoShootTest, BackKeyDuringTheMenuBounceLeavesOnceAndTheBounceChangesNothing) {
    PhotoShoot* shoot = open();
    Sprite* menu = shoot->topBarButton(TopBarButton::Menu);
    ASSERT_NE(menu, nullptr);
    tapNode(menu);
    // Without a running bounce the back key would have nothing to compete with, and the checks
    // below would pass without testing the overlap.
    ASSERT_GT(menu->getNumberOfRunningActions(), 0u) << "the menu button should be bouncing";
    advance(0.2); // halfway through the bounce
    backKey();    // level selection through a 0.5 s fade, at once
    advance(2.0); // the bounce ends during that fade: its own change must not follow
    ASSERT_EQ(startedScreens().size(), 2u);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::LevelSelection);
    // Level selection shows one interstitial when it is built, so a second one would reveal a
    // second change of screen.
    EXPECT_EQ(host().count("ShowFullScreenAd"), 1u);
}
