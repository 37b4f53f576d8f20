// The game's own screens on GL (Mesa's software rasteriser, an offscreen screen of 768 x 1024
// with colour alone, as the game window has), with the placeholder pack in assets/.
//
// SceneBuild/<screen>/warm and /cold: make the screen through the game's factory (createSceneOf)
// and draw its first frame, with every picture already in the texture cache and on the GPU (warm)
// or with an empty cache (cold: the pictures are read, decoded, packed and uploaded in the timed
// frame). The screen before it is taken down outside the timing.
//
// Frame/<screen>: one frame of the screen as a player sees it a while after it opened; where the
// screen has an item panel, the player has tapped its first category icon (through the event
// dispatcher, as a touch) and waited the panel's one-second slide. Counters: draw_calls (GL draw
// calls of the frame on the screen), canvas_draw_calls (those into render targets in the frame),
// nearest_draw_calls (those on the screen sampling nearest), quads, and panel_open (1 when the
// first category icon was found and tapped).
//
// Each timed frame ends with glFinish, so the time is the whole frame's.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "SceneDirectory.h"
#include "SceneKind.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/assets.h"
#include "engine/platform/host_channel.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/runner/input_injector.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "engine/storage/settings_store.h"

#ifndef SALON_SOURCE_DIR
#define SALON_SOURCE_DIR "."
#endif

namespace {

using namespace engine;

constexpr int kW = 768, kH = 1024;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough for every screen's touch registration (1 or 2 s after it is built).
constexpr double kSettle = 2.5;
// The item panel's slide in.
constexpr double kPanelSlide = 1.0;

struct Screen {
    SceneKind kind;
    const char* name;
    // The picture of the first category icon, for the screens with an item panel.
    const char* firstCategoryIcon;
};

const Screen kScreens[] = {
    {SceneKind::Title, "title", nullptr},
    {SceneKind::LevelSelection, "levels", nullptr},
    {SceneKind::Spa, "spa", nullptr},
    {SceneKind::Makeup, "makeup", "MV_panel_tools_1.png"},
    {SceneKind::Dressup, "dressup", "DV_PanelItem1.png"},
    {SceneKind::PhotoShoot, "photo", nullptr},
};

// The game launched on an offscreen GL screen, as the headless runner does, for one benchmark run.
class GameStage {
public:
    explicit GameStage(benchmark::State& state) {
        std::string error;
        context_ = OffscreenContext::create(kW, kH, &error);
        if (!context_) {
            state.SkipWithError(error.c_str());
            return;
        }
        char folder[] = "/tmp/salon-bench-XXXXXX";
        if (!mkdtemp(folder)) {
            state.SkipWithError("no scratch folder");
            return;
        }
        folder_ = folder;
        setLogToStderr(false);
        setAssetRoot((std::filesystem::path(SALON_SOURCE_DIR) / "assets").string());
        randomSource().seed(1);
        SettingsStore::getInstance()->open(folder_ + "/settings.json");
        AudioEngine::setBackendFactory(nullptr); // recording: nothing is heard
        setHostChannel(std::make_unique<RecordingHostChannel>());
        GLView::setDefaultFrameSize({kW, kH});
        auto renderer = std::make_unique<GLRenderer>();
        renderer->setSurfaceSize(kW, kH);
        renderer_ = renderer.get();
        Director::getInstance()->setRenderer(std::move(renderer));
        GameApplication* app = nativeAppInit();
        app->initGLContextAttrs();
        if (!app->applicationDidFinishLaunching()) {
            state.SkipWithError("the game did not launch");
            return;
        }
        ready_ = true;
    }

    ~GameStage() {
        nativeAppRelease();
        Director::destroyInstance();
        TextureCache::destroyInstance();
        SettingsStore::destroyInstance();
        AudioEngine::end();
        setHostChannel(nullptr);
        context_.reset();
        setLogToStderr(true);
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    bool ready() const { return ready_; }
    GLRenderer& renderer() { return *renderer_; }

    void frame() {
        Director::getInstance()->tick(kFrame);
        glFinish();
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            frame();
    }
    /// Takes the running screen down: an empty scene in its place, drawn once.
    void clear() {
        Director::getInstance()->replaceScene(Scene::create());
        frame();
    }
    /// Opens the screen and draws its first frame.
    void open(SceneKind kind) {
        Director::getInstance()->replaceScene(createSceneOf(kind));
        frame();
    }
    /// A tap on the sprite showing `picture`, where it stands on screen; false when there is none.
    bool tapPicture(const std::string& picture) {
        Sprite* sprite = find(Director::getInstance()->getRunningScene(), picture);
        if (!sprite) return false;
        const Vec2 at = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        InputInjector input(
            [this](int64_t n) {
                for (int64_t i = 0; i < n; ++i)
                    frame();
            },
            nullptr);
        input.tap(at);
        return true;
    }

private:
    static Sprite* find(Node* node, const std::string& picture) {
        if (!node) return nullptr;
        if (auto* s = dynamic_cast<Sprite*>(node); s && s->getPictureName() == picture) return s;
        for (Node* child : node->getChildren()) {
            if (Sprite* s = find(child, picture)) return s;
        }
        return nullptr;
    }

    std::unique_ptr<OffscreenContext> context_;
    GLRenderer* renderer_ = nullptr;
    std::string folder_;
    bool ready_ = false;
};

void sceneBuild(benchmark::State& state, const Screen& screen, bool cold) {
    GameStage stage(state);
    if (!stage.ready()) return;
    stage.open(screen.kind); // the first build warms the cache
    // Warm: a copy of the screen that never runs holds its pictures, which the cache would let
    // go after each scene change. Cold: nothing holds them, and the cache is emptied.
    const RefPtr<Scene> keeper = cold ? nullptr : createSceneOf(screen.kind);
    for (auto _ : state) {
        state.PauseTiming();
        stage.clear();
        if (cold) TextureCache::getInstance()->removeAllTextures();
        state.ResumeTiming();
        stage.open(screen.kind);
    }
    state.counters["draw_calls"] = stage.renderer().drawCalls();
}

void frame(benchmark::State& state, const Screen& screen) {
    GameStage stage(state);
    if (!stage.ready()) return;
    stage.open(screen.kind);
    stage.run(kSettle);
    bool panelOpen = false;
    if (screen.firstCategoryIcon) {
        panelOpen = stage.tapPicture(screen.firstCategoryIcon);
        stage.run(kPanelSlide);
    }
    GLRenderer& gl = stage.renderer();
    uint64_t targetDraws = 0;
    for (auto _ : state) {
        const uint64_t before = gl.targetDrawCalls();
        stage.frame();
        targetDraws = gl.targetDrawCalls() - before;
    }
    state.counters["draw_calls"] = gl.drawCalls();
    state.counters["canvas_draw_calls"] = static_cast<double>(targetDraws);
    state.counters["nearest_draw_calls"] = gl.nearestDrawCalls();
    state.counters["quads"] = gl.quadsDrawn();
    if (screen.firstCategoryIcon) state.counters["panel_open"] = panelOpen ? 1 : 0;
}

const bool registered = [] {
    for (const Screen& s : kScreens) {
        const std::string name = s.name;
        benchmark::RegisterBenchmark(("SceneBuild/" + name + "/warm").c_str(),
                                     [&s](benchmark::State& st) { sceneBuild(st, s, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("SceneBuild/" + name + "/cold").c_str(),
                                     [&s](benchmark::State& st) { sceneBuild(st, s, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Frame/" + name).c_str(), [&s](benchmark::State& st) { frame(st, s); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
