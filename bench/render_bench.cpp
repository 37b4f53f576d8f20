// Drawing speed: one frame of many small sprites, by our GL renderer and by SDL2's own
// SDL_Renderer (its GLES2 driver, batching on), both on Mesa's software rasteriser in an SDL
// offscreen window (the game's own screens are in scene_bench.cpp). Each iteration ends
// with glFinish, so the time is the whole frame's. Counter draw_calls: GL draw calls per frame
// (ours from the renderer; SDL's counted by a thin GL library SDL loads, see glcount/).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/gl_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "gl_director.h"

namespace {

using namespace engine;

constexpr int kW = 768, kH = 1024;

struct Picture {
    int w, h;
    std::vector<uint8_t> rgba; // straight alpha, first row at the top
};

// A round picture in a colour of its own, transparent around the disc; or a full opaque one.
Picture makePicture(int w, int h, std::mt19937& rng, bool round = true) {
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h) * 4)};
    const auto r = static_cast<uint8_t>(rng() & 255), g = static_cast<uint8_t>(rng() & 255),
               b = static_cast<uint8_t>(rng() & 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f;
            uint8_t* px = &p.rgba[static_cast<size_t>(y * w + x) * 4];
            px[0] = r, px[1] = g, px[2] = b;
            px[3] = !round || dx * dx + dy * dy < 0.25f ? 255 : 0;
        }
    }
    return p;
}

struct Placed {
    int picture;
    float x, y; // centre, origin top left (SDL's); ours flips y
    uint8_t opacity;
};

struct Frame {
    std::vector<Picture> pictures;
    std::vector<Placed> sprites;
};

// 1,000 sprites of 32 x 32 from 30 pictures, laid picture by picture at seeded random places on
// whole pixels (so that SDL's nearest sampling draws what linear filtering draws, and all runs
// draw the same picture); 100 of them, chosen at random, at opacity 128. Nothing under them but
// the cleared screen.
const Frame& manySmall() {
    static const Frame frame = [] {
        Frame f;
        std::mt19937 rng(20240601);
        for (int i = 0; i < 30; ++i)
            f.pictures.push_back(makePicture(32, 32, rng));
        std::uniform_real_distribution<float> x(16, kW - 16), y(16, kH - 16);
        for (int i = 0; i < 1000; ++i)
            f.sprites.push_back({i * 30 / 1000, std::round(x(rng)), std::round(y(rng)), 255});
        std::vector<int> order(1000);
        for (int i = 0; i < 1000; ++i)
            order[static_cast<size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (int i = 0; i < 100; ++i)
            f.sprites[static_cast<size_t>(order[static_cast<size_t>(i)])].opacity = 128;
        return f;
    }();
    return frame;
}

// An SDL window of the offscreen video driver: Mesa on the CPU, nothing shown. Ours has the game
// window's colour buffer alone; SDL's keeps a depth and stencil buffer, with which llvmpipe
// rasterises every quad as its two triangles (it merges them into rectangles only for
// framebuffers without one).
struct OffscreenWindow {
    SDL_Window* window = nullptr;
    OffscreenWindow(Uint32 flags, bool depthAndStencil) {
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        setenv("SDL_VIDEO_EGL_DRIVER", SALON_GLCOUNT_LIBRARY, 1);
        setenv("SDL_VIDEO_GL_DRIVER", SALON_GLCOUNT_LIBRARY, 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthAndStencil ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depthAndStencil ? 8 : 0);
        window = SDL_CreateWindow("bench", 0, 0, kW, kH, flags);
    }
    ~OffscreenWindow() {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

uint64_t sdlDrawCalls() {
    static auto fn = [] {
        void* lib = dlopen(SALON_GLCOUNT_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        return lib ? reinterpret_cast<uint64_t (*)()>(dlsym(lib, "salon_glcount_draws")) : nullptr;
    }();
    return fn ? fn() : 0;
}

void drawOurs(benchmark::State& state, const Frame& frame) {
    OffscreenWindow host(SDL_WINDOW_OPENGL, false);
    SDL_GLContext context = host.window ? SDL_GL_CreateContext(host.window) : nullptr;
    if (!context) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_GL_SetSwapInterval(0);
    {
        auto* director = Director::getInstance();
        GLRenderer* gl = useGLDirector(kW, kH);

        std::vector<RefPtr<Texture>> textures;
        for (const Picture& p : frame.pictures)
            textures.push_back(Texture::createFromStraightRGBA(p.w, p.h, p.rgba.data(), "bench"));
        auto scene = Scene::create();
        for (const Placed& s : frame.sprites) {
            auto sprite = Sprite::createWithTexture(textures[static_cast<size_t>(s.picture)].get());
            sprite->setPosition(s.x, kH - s.y);
            sprite->setOpacity(s.opacity);
            scene->addChild(sprite);
        }
        director->runWithScene(scene);
        director->tick(1.0f / 60.0f); // uploads the pictures
        glFinish();
        for (auto _ : state) {
            director->tick(1.0f / 60.0f);
            glFinish();
        }
        state.counters["draw_calls"] = gl->drawCalls();
        state.counters["nearest_draw_calls"] = gl->nearestDrawCalls();
        state.counters["sprites"] = static_cast<double>(frame.sprites.size());
        scene.reset();
        Director::destroyInstance();
        TextureCache::destroyInstance();
    }
    SDL_GL_DeleteContext(context);
}

void BM_RenderOurs(benchmark::State& state) {
    drawOurs(state, manySmall());
}

// SDL samples its textures with nearest filtering unless told otherwise; the linear run filters
// as ours does where a picture is not pixel for pixel on the screen. On llvmpipe nearly all of a
// frame is fragment shading, and linear filtering is the dearest part of it; ours samples nearest
// where that gives the same pixels (counter nearest_draw_calls).
void drawSdl(benchmark::State& state, bool linear) {
    const Frame& frame = manySmall();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, linear ? "1" : "0");
    OffscreenWindow host(0, true);
    SDL_Renderer* renderer =
        host.window ? SDL_CreateRenderer(host.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengles2") {
        state.SkipWithError(renderer ? "SDL did not pick its GLES2 renderer" : SDL_GetError());
        if (renderer) SDL_DestroyRenderer(renderer);
        return;
    }
    std::vector<SDL_Texture*> textures;
    for (const Picture& p : frame.pictures) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
        SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Placed& s : frame.sprites) {
            SDL_Texture* t = textures[static_cast<size_t>(s.picture)];
            const Picture& p = frame.pictures[static_cast<size_t>(s.picture)];
            const SDL_FRect dst{s.x - static_cast<float>(p.w) / 2, s.y - static_cast<float>(p.h) / 2,
                                static_cast<float>(p.w), static_cast<float>(p.h)};
            if (s.opacity != 255) SDL_SetTextureAlphaMod(t, s.opacity);
            SDL_RenderCopyF(renderer, t, nullptr, &dst);
            if (s.opacity != 255) SDL_SetTextureAlphaMod(t, 255);
        }
        SDL_RenderFlush(renderer);
        glFinish();
    };
    draw();
    uint64_t draws = 0;
    for (auto _ : state) {
        const uint64_t before = sdlDrawCalls();
        draw();
        draws = sdlDrawCalls() - before;
    }
    state.counters["draw_calls"] = static_cast<double>(draws);
    state.counters["sprites"] = static_cast<double>(frame.sprites.size());
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
}

void BM_RenderSdl(benchmark::State& state) {
    drawSdl(state, false);
}
void BM_RenderSdlLinear(benchmark::State& state) {
    drawSdl(state, true);
}

} // namespace

BENCHMARK(BM_RenderOurs)->Name("Render/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSdl)->Name("Render/sdl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSdlLinear)->Name("Render/sdl-linear")->Unit(benchmark::kMillisecond)->UseRealTime();
