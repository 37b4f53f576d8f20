// Spa/stroke: one touch-moved of the first face-pack brush across 600 points, in the real spa
// (the committed pack's pictures, a portrait window, Mesa's software rasteriser): drawTexture
// stamps the brush once per point into the canvas and flushes it. Each iteration ends with
// glFinish, so the time is the whole stroke's, GPU work included. Counters: points (the
// stroke's length, one stamp a point) and draw_calls (GL draw calls spent on the canvas per
// stroke).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "GameGlobals.h"
#include "SpaView.h"
#include "engine/base/random.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/assets.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/program_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/texture_cache.h"
#include "gl_director.h"

namespace {

using namespace engine;

constexpr int kW = 768, kH = 1024;
constexpr float kStroke = 600.0f;

void tick(int frames) {
    for (int i = 0; i < frames; ++i)
        Director::getInstance()->tick(1.0f / 60.0f);
}

void BM_SpaStroke(benchmark::State& state) {
    std::string error;
    auto context = OffscreenContext::create(kW, kH, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    setAssetRoot(SALON_ASSETS_DIR);
    randomSource().seed(7);
    isIphone5 = false;
    auto* director = Director::getInstance();
    GLRenderer* gl = useGLDirector(kW, kH);
    director->runWithScene(SpaView::createScene());
    tick(130); // listening
    SpaView* spa = nullptr;
    for (Node* child : director->getRunningScene()->getChildren())
        if (auto* s = dynamic_cast<SpaView*>(child)) spa = s;

    EventDispatcher* events = director->getEventDispatcher();
    auto touch = [&](bool down, Vec2 at) {
        const Vec2 ui = director->convertToUI(at);
        if (down) {
            events->dispatchTouchBegan(0, ui);
        } else {
            events->dispatchTouchMoved(0, ui);
        }
    };
    // Panel step 1, the first brush in hand.
    const Rect arrow = spa->getNextArrow()->getBoundingBox();
    const Vec2 arrowAt = spa->getPanelSprite()->convertToWorldSpace({arrow.midX(), arrow.midY()});
    touch(true, arrowAt);
    events->dispatchTouchEnded(0, director->convertToUI(arrowAt));
    tick(70);
    const Rect brush = spa->panelTool(spa::kBrush1)->getBoundingBox();
    touch(true, spa->getPanelSprite()->convertToWorldSpace({brush.midX(), brush.midY()}));
    tick(1);
    if (spa->getCurrentTool() != spa::kBrush1) {
        state.SkipWithError("the brush was not picked up");
        return;
    }
    // Strokes to and fro along the top of the screen, clear of the twelve markers, so the brush
    // never finishes.
    const Vec2 left{84, 900}, right{84 + kStroke, 900};
    touch(false, left);
    glFinish();
    bool toRight = true;
    uint64_t calls = 0, strokes = 0;
    for (auto _ : state) {
        const uint64_t before = gl->targetDrawCalls();
        touch(false, toRight ? right : left);
        glFinish();
        calls += gl->targetDrawCalls() - before;
        ++strokes;
        toRight = !toRight;
    }
    state.counters["points"] = kStroke;
    state.counters["draw_calls"] = strokes ? static_cast<double>(calls) / static_cast<double>(strokes) : 0;
    if (spa->getCurrentTool() != spa::kBrush1)
        state.SkipWithError("the brush finished: the strokes hit a marker");

    Director::destroyInstance();
    ProgramCache::destroyInstance();
    TextureCache::destroyInstance();
}

} // namespace

BENCHMARK(BM_SpaStroke)->Name("Spa/stroke")->Unit(benchmark::kMillisecond)->UseRealTime();
