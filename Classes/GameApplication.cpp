#include "GameApplication.h"

#include <limits>
#include <memory>

#include "BridgeClass.h"
#include "GameGlobals.h"
#include "SceneDirectory.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// The smallest positive normal float: hidden, the app is silent without a volume of 0.
constexpr float kBackgroundVolume = std::numeric_limits<float>::min();

std::unique_ptr<GameApplication>& owner() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

} // namespace

GameApplication* nativeAppInit() {
    log("D/main: native start-up, creating the game application");
    // The new instance exists before the old one goes, so the engine always has an application.
    auto fresh = std::make_unique<GameApplication>();
    owner().swap(fresh);
    fresh.reset();
    return owner().get();
}

void nativeAppRelease() {
    owner().reset();
}

GameApplication::~GameApplication() {
    AudioEngine::end();
}

void GameApplication::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("TovinGameAndroid"));

    isIphone5 = true;
    director->setDisplayStats(false);
    director->setProjection(Director::Projection::TwoD);
    director->setAnimationInterval(1.0f / 60.0f);

    // A square window counts as portrait.
    Size window = director->getWinSize();
    if (window.width > window.height) {
        director->getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    } else {
        director->getOpenGLView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    }

    // No banner is up yet: scenes start unsqueezed.
    saveSetting(kAdScaleRatioKey, 1.0f);
    saveSetting(kIsAdLoadedKey, false);

    BridgeClass::RequestFullScreenAd();
    AudioEngine::getInstance()->playBackgroundMusic("Background.mp3", true);
    director->runWithScene(createSceneOf(firstScene_));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->pause();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    audio->setBackgroundMusicVolume(kBackgroundVolume);
    audio->setEffectsVolume(kBackgroundVolume);
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->resume();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    // With the sound switched off, the volumes stay where the title screen or the background
    // left them.
    if (Music == 1) {
        audio->setBackgroundMusicVolume(1.0f);
        audio->setEffectsVolume(1.0f);
    }
}
