// GameApplication: launch, the native start-up hook, background and foreground.
#include <gtest/gtest.h>

#include <limits>

#include "GameApplication.h"
#include "GameGlobals.h"
#include "SceneFrame.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/storage/settings_store.h"
#include "harness.h"

using namespace engine;

namespace {

// Launches the game in a harness that records audio and host calls, then checks what the launch
// left in the director, the settings file, the music and the list of started screens. Each test
// first arranges what the launch will find, such as a window without a view or keys from an
// earlier run, then calls launch() and reads the results through the engine's singletons. Tests
// that launch in a loop call freshDirector() at the start of each round.
constexpr float kHiddenVolume = 1.17549435e-38f;

class ApplicationTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
    }
    // The host announces a window and has no view yet: the launch makes one.
    void hostWindow(float width, float height) {
        // With the view cleared below, the launch has to make one, and it takes this size: after
        // hostWindow(1920, 1080) the director reports a 1920 x 1080 frame.
        GLView::setDefaultFrameSize({width, height});
        Director::getInstance()->setOpenGLView(nullptr);
    }
    // Looks the store up on every call, so a check made after reopenSettings() reads the instance
    // current at that moment.
    SettingsStore& settings() { return *SettingsStore::getInstance(); }
};

TEST_F(ApplicationTest, LaunchSetsUpViewSettingsAdMusicAndTheTitle) {
    // What an earlier run left behind.
    settings().setFloatForKey(kAdScaleRatioKey, 0.5f);
    settings().setBoolForKey(kIsAdLoadedKey, true);
    settings().flush();
    hostWindow(768, 1024);
    launch();

    Director* d = Director::getInstance();
    ASSERT_NE(d->getOpenGLView(), nullptr);
    EXPECT_EQ(d->getOpenGLView()->getName(), "TovinGameAndroid");
    EXPECT_TRUE(isIphone5);
    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_EQ(d->getAnimationInterval(), 0.016666668f);
    reopenSettings(); // both keys reached the file
    EXPECT_FLOAT_EQ(settings().getFloatForKey(kAdScaleRatioKey), 1.0f);
    // The default is true, so a missing key fails here just as a stored true would.
    EXPECT_FALSE(settings().getBoolForKey(kIsAdLoadedKey, true));
    EXPECT_EQ(host().count("requestNewInterstitial"), 1u)
        << "the title screen's own request waits for a show";
    EXPECT_EQ(audio().music().file, "Background.mp3");
    EXPECT_TRUE(audio().music().loop);
    EXPECT_TRUE(audio().music().playing);
    ASSERT_EQ(startedScreens().size(), 1u);
    EXPECT_EQ(startedScreens()[0].kind, SceneKind::Title);

    GLContextAttrs attrs = GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(ApplicationTest, DesignResolutionFollowsTheWindowsShape) {
    struct Case {
        float width, height;
        Size design;
    };
    // The design area is landscape when the width is larger than the height, so 1920 x 1080 gives
    // 1024 x 768. The square 900 x 900 counts as portrait, like 600 x 1000.
    const Case cases[] = {
        {1024, 768, {1024, 768}},  {768, 1024, {768, 1024}}, {900, 900, {768, 1024}},
        {1920, 1080, {1024, 768}}, {600, 1000, {768, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        freshDirector(c.width, c.height);
        // Comes after freshDirector() because it clears the view of whichever director is current.
        hostWindow(c.width, c.height);
        launch();
        EXPECT_EQ(Director::getInstance()->getWinSize(), c.design);
        EXPECT_EQ(Director::getInstance()->getFrameSize(), (Size{c.width, c.height}));
    }
}

TEST_F(ApplicationTest, LaunchKeepsAViewTheEngineAlreadyHas) {
    GLView* before = Director::getInstance()->getOpenGLView();
    launch();
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), before);
    EXPECT_EQ(audio().music().file, "Background.mp3");
    EXPECT_EQ(startedScreens().size(), 1u);
}

TEST_F(ApplicationTest, SecondStartUpHookReplacesTheApplicationAndShutsTheAudioDown) {
    GameApplication* first = launch();
    EXPECT_EQ(Application::getInstance(), first);
    ASSERT_TRUE(audio().music().playing);
    // `first` is not used past this call, which puts another application in its place.
    GameApplication* second = nativeAppInit();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Application::getInstance(), second);
    // A fresh audio engine: the old one with its music is gone.
    EXPECT_FALSE(audio().music().playing);
    EXPECT_EQ(audio().music().file, "");
    nativeAppRelease();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, BackgroundSilencesAndForegroundRestoresOnlyWithSoundOn) {
    struct Case {
        int music;
        float volumeBefore; // the title screen's switch set 0 when sound is off
        float volumeAfter;
    };
    const Case cases[] = {{1, 1.0f, 1.0f}, {0, 0.0f, kHiddenVolume}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Music " << c.music);
        freshDirector(768, 1024);
        GameApplication* app = launch();
        // Set after the launch, so the case's value is the one in force when the application goes
        // to the background.
        Music = c.music;
        AudioEngine* audioEngine = AudioEngine::getInstance();
        audioEngine->setBackgroundMusicVolume(c.volumeBefore);
        audioEngine->setEffectsVolume(c.volumeBefore);
        // The effect loops so that a busy voice is still there to be paused; idle voices pass the
        // check below in either state.
        audioEngine->playEffect("TapItem.mp3", true);

        app->applicationDidEnterBackground();
        EXPECT_TRUE(Director::getInstance()->isPaused());
        EXPECT_TRUE(audio().music().paused);
        for (const auto& voice : audio().voices())
            EXPECT_TRUE(!voice.busy || voice.paused);
        // This is the smallest positive normal float, about 1.18e-38, and not a negative number or
        // zero. kHiddenVolume is the same value.
        EXPECT_EQ(audioEngine->getBackgroundMusicVolume(), std::numeric_limits<float>::min());
        EXPECT_EQ(audioEngine->getEffectsVolume(), std::numeric_limits<float>::min());
        EXPECT_GT(audioEngine->getEffectsVolume(), 0.0f);

        app->applicationWillEnterForeground();
        EXPECT_FALSE(Director::getInstance()->isPaused());
        EXPECT_FALSE(audio().music().paused);
        for (const auto& voice : audio().voices())
            EXPECT_FALSE(voice.paused);
        // With Music 1 the volume goes 1, tiny, 1. With Music 0 it goes 0, tiny, tiny: the
        // foreground step leaves the background's value in place and does not bring back the 0.
        EXPECT_EQ(audioEngine->getBackgroundMusicVolume(), c.volumeAfter);
        EXPECT_EQ(audioEngine->getEffectsVolume(), c.volumeAfter);
    }
}

} // namespace
