// The title screen, launched the way a host launches the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameGlobals.h"
#include "MainScreen.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "harness.h"

using namespace engine;

namespace {

class MainScreenTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
        addSound("TitleTap.mp3");
    }
    // The title ignores touches and the back key for its first 2.0 s, and 2.05 s passes that wait
    // with a little to spare. Tests of the wait itself call launch alone.
    void launchInteractive() {
        launch();
        advance(2.05);
    }
    MainScreen* title() const { return dynamic_cast<MainScreen*>(runningScreen()); }
    static bool dispatching() { return Director::getInstance()->getEventDispatcher()->isEnabled(); }
};

std::vector<std::string> pictures(const std::vector<Sprite*>& sprites) {
    std::vector<std::string> names;
    for (const Sprite* s : sprites)
        names.push_back(s->getPictureName());
    return names;
}

} // namespace

TEST_F(MainScreenTest, LaunchOpensTheTitleDrawnInItsCreationOrder) {
    launch();
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(whichLevel, 0);
    const std::vector<std::string> expected = {
        "MS_background.png", "MS_Light.png",
        // the girl, in front of the light and behind the letters
        "SV_Character1.png", "SV_Character2.png", "MV_EyeballUsed0.png", "SV_Character55.png",
        "MV_EyeShadow6.png", "MV_EyeLash0.png", "MV_Eyebrow0.png", "MV_LipsBack.png", "MV_Lips0.png",
        "MV_Blush9.png", "MV_Necklace1.png", "MV_Hair0.png", "MV_Earing1.png",
        // letters 4 and 5 tucked under the others
        "Ms_title4.png", "Ms_title5.png", "Ms_title1.png", "Ms_title2.png", "Ms_title3.png", "Ms_title6.png",
        "Ms_title7.png", "Sound-On.png", "MS_play-button.png"};
    std::vector<Sprite*> drawn = spritesInDrawingOrder(title());
    // Comparing the whole list checks order and number together: an extra sprite, one too few or
    // two swapped would each fail.
    EXPECT_EQ(pictures(drawn), expected);
    for (const Sprite* s : drawn)
        EXPECT_TRUE(s->isVisible()) << s->getPictureName();

    // Letters 6 and 7 grow from their bottom edge at their own places.
    for (auto [name, at] :
         {std::pair{"Ms_title6.png", Vec2{678, 674}}, std::pair{"Ms_title7.png", Vec2{151, 674}}}) {
        Sprite* letter = findSprite(name);
        EXPECT_EQ(letter->getAnchorPoint(), (Vec2{0.5f, 0.0f})) << name;
        EXPECT_EQ(letter->getPosition(), at) << name;
    }
    // The play button drops in from above the top edge, which the tall screen raises by 130.
    Sprite* play = findSprite("MS_play-button.png");
    // This has to be read before any time is advanced, because the drop moves the button at once.
    // Without the rise of 130 it would start at 1190. After 0.9 s it is at (607, 368), compared
    // with a tolerance since a running action computed it.
    EXPECT_EQ(play->getPosition(), (Vec2{60, 1320}));
    advance(0.9);
    EXPECT_NEAR(play->getPositionX(), 607, 1e-3);
    EXPECT_NEAR(play->getPositionY(), 368, 1e-3);
    EXPECT_EQ(findSprite("Sound-On.png")->getPosition(), (Vec2{60, 1094}));
}

TEST_F(MainScreenTest, PlacesFollowTheWindowsShape) {
    struct Place {
        const char* picture;
        Vec2 landscape, portrait;
    };
    // Sound-On.png shows the sum: 768 - 60 + 130 = 838 in landscape and 1024 - 60 + 130 = 1094 in
    // portrait. The background takes half of each side.
    const Place places[] = {
        {"MS_background.png", {512, 384}, {384, 512}},
        {"MS_Light.png", {512, 368}, {384, 624}},
        {"Ms_title1.png", {512, 518}, {384, 774}},
        {"Ms_title5.png", {512, 518}, {384, 774}},
        // the letters that stand apart keep their places
        {"Ms_title6.png", {678, 674}, {678, 674}},
        {"Ms_title7.png", {151, 674}, {151, 674}},
        // 130 above the top-edge place
        {"Sound-On.png", {60, 838}, {60, 1094}},
    };
    struct Window {
        float width, height;
        bool landscape;
    };
    for (const Window& w : {Window{1024, 768, true}, Window{768, 1024, false}}) {
        SCOPED_TRACE(w.landscape ? "landscape" : "portrait");
        freshDirector(w.width, w.height);
        launch();
        for (const Place& p : places) {
            EXPECT_EQ(findSprite(p.picture)->getPosition(), w.landscape ? p.landscape : p.portrait)
                << p.picture;
        }
        // The dimming layer covers the design area.
        const Size design = w.landscape ? Size{1024, 768} : Size{768, 1024};
        // Opacity 50 and the design size together pick out the dimming layer, so a colour layer of
        // another kind does not count. Only direct children of the title are searched, and exactly
        // one must match.
        size_t dimmers = 0;
        for (Node* child : title()->getChildren()) {
            auto* layer = dynamic_cast<ColorLayer*>(child);
            if (layer && layer->getOpacity() == 50 && layer->getContentSize() == design) ++dimmers;
        }
        EXPECT_EQ(dimmers, 1u);
    }
}

TEST_F(MainScreenTest, LetterLoopsRepeatTheSameWayEveryTime) {
    // Letters 3 to 5 swing back and forth every 2.0 s with angles drawn once (the first swing
    // starts from upright, the later ones from the last angle).
    launch();
    std::vector<Sprite*> letters = {findSprite("Ms_title3.png"), findSprite("Ms_title4.png"),
                                    findSprite("Ms_title5.png")};
    // Sampling starts at 2.5 s, 0.5 s into the second swing, because the first one starts from
    // upright and follows another path. The later samples at 4.5, 6.5 and 8.5 s hit the same
    // phase, so the angles must repeat.
    advance(2.5);
    std::vector<float> first;
    for (Sprite* l : letters)
        first.push_back(l->getRotationSkewX());
    for (int round = 1; round <= 3; ++round) {
        advance(2.0);
        for (size_t i = 0; i < letters.size(); ++i)
            EXPECT_NEAR(letters[i]->getRotationSkewX(), first[i], 1e-3) << i;
    }
    // Equal angles would mean that the two letters swing alike or not at all, since letters
    // standing still would share the angle 0.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(MainScreenTest, PlayLeadsToLevelSelectionWhileInputAndTheBackKeyWait) {
    launch();
    Sprite* play = findSprite("MS_play-button.png");
    Sprite* sound = findSprite("Sound-On.png");
    // 1.9 s is just inside the wait. Neither the tap nor the key is kept for later, or the tap
    // below would find input already off or the game ended.
    advance(1.9);
    tapNode(play);
    backKey();
    EXPECT_TRUE(traceOf("sfx").empty()) << "touches wait for the first 2.0 s";
    EXPECT_FALSE(exitCode().has_value());

    advance(0.15);
    clearTrace();
    const double tapped = now();
    // Press and release are sent apart to show that input goes off on the press. The release, the
    // back key and the tap on the sound switch then reach nothing: Music stays 1 and no exit code
    // appears.
    touchDown(onScreen(play).x, onScreen(play).y);
    EXPECT_EQ(effectsPlayed("Sparkle_"), 2u) << "its own sparkle and the celebration's";
    EXPECT_EQ(particlesFrom("ToolCompleteParticle.plist"), 1u);
    EXPECT_FALSE(dispatching());
    touchUp(onScreen(play).x, onScreen(play).y);
    backKey();
    tapNode(sound);
    EXPECT_EQ(Music, 1);
    EXPECT_FALSE(exitCode().has_value());

    const double started = untilScreens(2, 1.0);
    ASSERT_GE(started, 0.0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::LevelSelection);
    // The wait is 0.5 s, and one frame of 1/60 s passes before the new screen starts.
    EXPECT_NEAR(started - tapped, 0.5 + 1.0 / 60, 0.03);
    // Counted from the start of the new screen: at 0.9 s the fade runs and input is still off, at
    // 1.05 s the fade is over. The back key pressed earlier has not been kept, so there is still
    // no exit code.
    advance(0.9);
    EXPECT_TRUE(Director::getInstance()->isInTransition()) << "a 1.0 s fade";
    EXPECT_FALSE(dispatching());
    advance(0.15);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_FALSE(exitCode().has_value());
}

TEST_F(MainScreenTest, SoundSwitchTogglesOnceForTwoQuickTapsAndSetsBothVolumes) {
    launchInteractive();
    AudioEngine* audioEngine = AudioEngine::getInstance();
    // The switch stays the same sprite and only changes its picture, so the pointer is kept:
    // searching for Sound-On.png again would find nothing while the sound is off.
    Sprite* sound = findSprite("Sound-On.png");
    clearTrace();
    tapNode(sound);
    // Still within the 0.5 s of its fade-in, the last step of which is only one of opacity.
    advance(0.45);
    // This tap, 0.45 s after the first, is ignored; had it counted, Music would be back at 1. The
    // third one, at 0.55 s, switches the sound on again.
    tapNode(sound);
    EXPECT_EQ(Music, 0);
    EXPECT_EQ(sound->getPictureName(), "Sound-OFF.png");
    EXPECT_EQ(audioEngine->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audioEngine->getEffectsVolume(), 0.0f);
    EXPECT_EQ(effectsPlayed("TapItem.mp3"), 1u);
    EXPECT_TRUE(audio().music().playing) << "the music plays on, silently";

    advance(0.1);
    tapNode(sound);
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(sound->getPictureName(), "Sound-On.png");
    EXPECT_EQ(audioEngine->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audioEngine->getEffectsVolume(), 1.0f);
}

TEST_F(MainScreenTest, EnteringWithTheSoundOffShowsItAndMutes) {
    // Music is set before the launch because the title takes its picture and both volumes from it
    // on entering.
    Music = 0;
    launch();
    EXPECT_NE(findSprite("Sound-OFF.png"), nullptr);
    EXPECT_EQ(findSprite("Sound-On.png"), nullptr);
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0.0f);
}

TEST_F(MainScreenTest, FirstLetterFiresOneFireworkPerOnePointTwoSeconds) {
    launchInteractive();
    Sprite* letter = findSprite("Ms_title1.png");
    clearTrace();
    const double first = now();
    tapNode(letter);
    ASSERT_EQ(particlesFrom("firework_01_pink.plist"), 1u);
    Node* firework = runningScreen()->getChildren().back();
    EXPECT_EQ(firework->getPosition(), letter->getPosition());
    EXPECT_EQ(firework->getLocalZOrder(), 100);
    for (double at : {0.5, 1.1}) {
        // Each pause is counted from the first tap, so small timing errors do not add up. The taps
        // at 0.5 and 1.1 s are refused without starting the 1.2 s anew: the one at 1.3 s fires,
        // only 0.2 s after the last refusal.
        advance(first + at - now());
        tapNode(letter);
    }
    EXPECT_EQ(particlesFrom("firework_01_pink.plist"), 1u);
    EXPECT_EQ(effectsPlayed("TitleTap.mp3"), 1u);
    advance(first + 1.3 - now());
    tapNode(letter);
    EXPECT_EQ(particlesFrom("firework_01_pink.plist"), 2u);
    EXPECT_EQ(effectsPlayed("TitleTap.mp3"), 2u);
}

TEST_F(MainScreenTest, BackKeyEndsTheGameWithCodeZeroOnceTheScreenListens) {
    launch();
    advance(1.9);
    // Too early at 1.9 s, and not remembered: the exit code stays empty until the key is pressed
    // again at 2.05 s.
    backKey();
    EXPECT_FALSE(exitCode().has_value());
    advance(0.15);
    backKey();
    EXPECT_EQ(exitCode(), 0);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}
