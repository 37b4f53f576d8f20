/*
 * Builds a private world around each test and gives the test ways to drive the game and look at
 * what it did. SetUp swaps in recording audio, a recording host channel, an in-memory trace and a
 * scratch folder, and TearDown takes them away again. Time moves only through frame(), which ticks
 * the director by a fixed step; waiting, dragging and tapping all come down to it. Results gather
 * in trace_, started_ and exitCode_ through callbacks that hold the fixture's address, and the
 * query methods filter those or walk the running scene.
 */
#include "harness.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "GameApplication.h"
#include "GameGlobals.h"
#include "SceneFrame.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/events/event_dispatcher.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/assets.h"
#include "engine/platform/host_channel.h"
#include "engine/platform/process.h"
#include "engine/platform/trace.h"
#include "engine/runner/input_injector.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "engine/storage/settings_store.h"

using namespace engine;

namespace {

// advance() and untilScreens() carry their own 60 frames a second, so a new step here has to be
// matched in both.
constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kSeed = 20240601u;

std::unique_ptr<AudioBackend> recordingAudio() {
    return std::make_unique<RecordingAudioBackend>();
}

// Looks at direct children only and returns the first match; a null scene and a scene without such
// a child both give null.
SceneFrame* screenOf(const Scene* scene) {
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren()) {
        if (auto* frame = dynamic_cast<SceneFrame*>(child)) return frame;
    }
    return nullptr;
}

} // namespace

void resetGameGlobals() {
    Music = 1;
    SFX = 0;
    isIphone5 = false;
    whichLevel = 0;
    isAdRequested = false;
    HueHairColor = HueNecklaceColor = HueEaringColor = 0.0f;
    for (int* which : {&WhichHairTouch, &WhichBlushTouch, &WhichEyeShadowTouch, &WhichEyeBallTouch,
                       &WhichEyeBrowTouch, &WhichEyeLashTouch, &WhichLipstickTouch, &WhichEaringTouch,
                       &WhichNecklaceTouch, &WhichDressTouch, &WhichShoesTouch, &WhichPurseTouch}) {
        *which = 0;
    }
}

void GameHarness::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Named after the test for whoever looks, unique to this run: copies of one test may run at
    // the same time on this machine.
    std::string name = std::string("salon-game-") + info->test_suite_name() + "-" + info->name();
    // A parameterised test has slashes in its name, which would otherwise be read as folders that
    // do not exist.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    // mkdtemp writes the unique ending over the X characters in place, so pattern holds the real
    // folder name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "could not make a scratch folder " << pattern;
    dir_ = pattern;
    std::filesystem::create_directories(assetDir());

    resetGameGlobals();
    setLogToStderr(false);
    // The clock asks for the director on each call instead of keeping a pointer, so it goes on
    // working after freshDirector() has replaced the director.
    trace::start([this](const std::string& line) { trace_.push_back(line); },
                 [] { return Director::getInstance()->getTotalTime(); });
    setAssetRoot(assetDir().string());
    randomSource().seed(kSeed);
    SettingsStore::getInstance()->open(settingsPath().string());
    // audio() casts the engine's backend to the recording type without a check, so it depends on
    // this factory being in place when the backend is made.
    AudioEngine::setBackendFactory(&recordingAudio);
    AudioEngine::end();
    auto host = std::make_unique<RecordingHostChannel>();
    // The pointer is taken before the move, since the unique_ptr is empty afterwards. The harness
    // does not own the channel; host_ only observes it.
    host_ = host.get();
    setHostChannel(std::move(host));
    setExitHandler([this](int code) { exitCode_ = code; });
    freshDirector(768, 1024);
}

void GameHarness::TearDown() {
    Director::destroyInstance();
    nativeAppRelease();
    AudioEngine::end();
    TextureCache::destroyInstance();
    SettingsStore::destroyInstance();
    setHostChannel(nullptr);
    host_ = nullptr;
    setExitHandler(nullptr);
    // The trace sink, like the exit handler above, captures this fixture, so both must be gone
    // before the fixture is destroyed.
    trace::stop();
    setLogToStderr(true);
    GLView::setDefaultFrameSize({768, 1024});
    GLView::setGLContextAttrs(GLContextAttrs{});
    resetGameGlobals();
    std::error_code ignored;
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::filesystem::remove_all(dir_, ignored);
}

void GameHarness::useWindow(float width, float height) {
    GLView::setDefaultFrameSize({width, height});
    auto view = GLView::createWithFrameSize("harness", {width, height});
    // Only a window wider than it is high gets the landscape design: 1136 x 640 gives 1024 x 768,
    // while 640 x 960 and a square window give 768 x 1024.
    if (width > height) {
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    } else {
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    }
    Director::getInstance()->setOpenGLView(view);
}

void GameHarness::freshDirector(float width, float height) {
    Director::destroyInstance();
    // Pictures are read afresh, so a case may change them.
    TextureCache::destroyInstance();
    // untilScreens() and startedScreens() count from here, not from SetUp; trace_ is kept.
    started_.clear();
    Director::getInstance()->setSceneStartedCallback([this](Scene* scene) {
        // Scenes without a SceneFrame child are not recorded, so they do not count as screens.
        if (SceneFrame* screen = screenOf(scene)) started_.push_back({screen->kind(), now()});
    });
    useWindow(width, height);
}

void GameHarness::addPicture(const std::string& name, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 120, 160, 255));
    std::string path = (assetDir() / name).string();
    int saved = IMG_SavePNG(surface, path.c_str());
    // Freed before the assertion, which returns from the function when it fails and would leak the
    // surface.
    SDL_FreeSurface(surface);
    ASSERT_EQ(saved, 0) << IMG_GetError();
}

void GameHarness::addSound(const std::string& name) {
    // A real MP3: the recording audio checks a sound's frames as the mixer's backend does.
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(SALON_SOURCE_DIR) / "tests" / "data" / "tone.mp3",
                               assetDir() / name, std::filesystem::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << name << ": " << ec.message();
}

void GameHarness::addCommonSounds() {
    // With the two loops below this makes 5 + 3 + 13 = 21 files, all with the same content.
    for (const char* name : {"TapItem.mp3", "TapButton.mp3", "camera.mp3", "ViewDone.mp3", "Background.mp3"})
        addSound(name);
    for (int n = 2; n <= 4; ++n)
        addSound("Sparkle_" + std::to_string(n) + ".mp3");
    for (int n = 2; n <= 14; ++n)
        addSound("Appreciation" + std::to_string(n) + ".mp3");
}

void GameHarness::addPackAsset(const std::string& name) {
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(SALON_SOURCE_DIR) / "assets" / name, assetDir() / name,
                               std::filesystem::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << name << ": " << ec.message();
}

GameApplication* GameHarness::launch() {
    GameApplication* app = nativeAppInit();
    app->initGLContextAttrs();
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(app->applicationDidFinishLaunching());
    return app;
}

void GameHarness::frame() {
    Director::getInstance()->tick(kFrame);
}

void GameHarness::advance(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives 1 and 0.008 s gives
    // none.
    auto frames = static_cast<long>(seconds * 60.0 + 0.5);
    for (long i = 0; i < frames; ++i)
        frame();
}

InputInjector& GameHarness::input() {
    // Made on first use and kept for the rest of the test. Its callbacks run frame() and report
    // whether an exit code has arrived.
    if (!input_) {
        input_ = std::make_unique<InputInjector>(
            [this](int64_t count) {
                for (int64_t i = 0; i < count; ++i)
                    frame();
            },
            [this] { return exitCode_.has_value(); });
    }
    return *input_;
}

void GameHarness::touchDown(float x, float y) {
    input().down({x, y});
}

void GameHarness::touchMove(float x, float y) {
    input().move({x, y});
}

void GameHarness::touchUp(float x, float y) {
    input().up({x, y});
}

void GameHarness::touchCancel(float x, float y) {
    input().cancel({x, y});
}

void GameHarness::tap(float x, float y) {
    input().tap({x, y});
}

void GameHarness::drag(Vec2 from, Vec2 to, float seconds) {
    input().drag(from, to, seconds);
}

void GameHarness::backKey() {
    input().back();
}

Vec2 GameHarness::onScreen(const Node* node) {
    // A node's position is in its parent's space, so the parent does the conversion; the node must
    // therefore have a parent.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

void GameHarness::tapNode(const Node* node) {
    Vec2 p = onScreen(node);
    tap(p.x, p.y);
}

double GameHarness::untilScreens(size_t count, double limit) {
    // No frame runs if enough screens have started already. The result is the start time of screen
    // number count, even when later ones have started too; count begins at 1.
    for (double t = 0; t < limit && started_.size() < count; t += 1.0 / 60)
        frame();
    return started_.size() < count ? -1.0 : started_[count - 1].time;
}

void GameHarness::reopenSettings() {
    SettingsStore::destroyInstance();
    SettingsStore::getInstance()->open(settingsPath().string());
}

RecordingAudioBackend& GameHarness::audio() {
    return *static_cast<RecordingAudioBackend*>(AudioEngine::getInstance()->getBackend());
}

std::vector<std::string> GameHarness::traceOf(const std::string& kind) const {
    std::vector<std::string> lines;
    for (const std::string& line : trace_) {
        size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        std::string rest = line.substr(space + 1);
        // rfind at position 0 is a starts-with test, and the added space keeps longer kinds out:
        // "1.5 sfx a.mp3" matches "sfx" and yields "sfx a.mp3", but "1.5 sfxstop a.mp3" does not
        // match.
        if (rest == kind || rest.rfind(kind + " ", 0) == 0) lines.push_back(rest);
    }
    return lines;
}

std::vector<std::string> GameHarness::logLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : traceOf("log"))
        lines.push_back(line.substr(4));
    return lines;
}

SceneFrame* GameHarness::runningScreen() const {
    return screenOf(Director::getInstance()->getRunningScene());
}

double GameHarness::now() const {
    return Director::getInstance()->getTotalTime();
}

Sprite* GameHarness::findSprite(const std::string& picture) const {
    for (Sprite* sprite : spritesInDrawingOrder(Director::getInstance()->getRunningScene())) {
        if (sprite->getPictureName() == picture) return sprite;
    }
    return nullptr;
}

size_t GameHarness::particlesFrom(const std::string& file) const {
    size_t n = 0;
    // Needs a running game screen, as the pointer is used unchecked; systems nested deeper than
    // its direct children are not counted.
    for (Node* child : runningScreen()->getChildren()) {
        if (auto* p = dynamic_cast<ParticleSystem*>(child); p && p->getFileName() == file) ++n;
    }
    return n;
}

size_t GameHarness::effectsPlayed(const std::string& file) const {
    size_t n = 0;
    for (const std::string& line : traceOf("sfx")) {
        // A part of a name is enough: "Sparkle_" counts every sparkle sound, and "Appreciation1"
        // also counts Appreciation10 to Appreciation14.
        if (line.find(file) != std::string::npos) ++n;
    }
    return n;
}

// Walks the tree recursively, sorting a copy of each node's children so the scene keeps its own
// order. A null root gives an empty list, which lets findSprite() return null when no scene is
// running.
std::vector<Sprite*> spritesInDrawingOrder(Node* root) {
    std::vector<Sprite*> sprites;
    if (!root) return sprites;
    std::vector<Node*> children = root->getChildren();
    std::sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        // Equal z orders fall back to order of arrival, so the result does not depend on
        // std::sort, which is not stable.
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    // Children below zero, the node itself, then the others.
    auto self = std::find_if(children.begin(), children.end(),
                             [](const Node* n) { return n->getLocalZOrder() >= 0; });
    auto take = [&sprites](Node* node) {
        for (Sprite* s : spritesInDrawingOrder(node))
            sprites.push_back(s);
    };
    // The sort makes self a clean dividing point: for a sprite with children at z -1, 0 and 2, the
    // order is -1, the sprite, 0, 2, each child bringing its whole subtree.
    std::for_each(children.begin(), self, take);
    if (auto* sprite = dynamic_cast<Sprite*>(root)) sprites.push_back(sprite);
    std::for_each(self, children.end(), take);
    return sprites;
}
