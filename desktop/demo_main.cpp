// salon-demo: the engine's own demo in a window: moving pictures, a canvas the mouse wipes,
// particles, a slider and sound. It shows a newcomer how the engine is used and serves as a
// quick visual check of a new machine. Escape or Backspace ends it.
//
//   salon-demo [--window WxH] [--assets DIR] [--frames N --shot FILE]
#include <cstdio>
#include <string>

#include "desktop/demo/demo_scene.h"
#include "engine/platform/assets.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/texture_cache.h"
#include "sdl_host/sdl_host.h"

#ifndef SALON_SOURCE_DIR
#define SALON_SOURCE_DIR "."
#endif

int main(int argc, char** argv) {
    sdl_host::SdlHost::Options options;
    std::string assets = std::string(SALON_SOURCE_DIR) + "/assets", shot;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--window" && hasValue &&
            sdl_host::parseWindowSize(argv[i + 1], &options.width, &options.height)) {
            ++i;
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--shot" && hasValue) {
            shot = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: salon-demo [--window WxH] [--assets DIR] [--frames N --shot FILE]\n");
            return 2;
        }
    }
    engine::setAssetRoot(assets);

    std::string error;
    auto window = sdl_host::SdlHost::create(options, &error);
    if (!window) {
        std::fprintf(stderr, "salon-demo: %s\n", error.c_str());
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    auto view = engine::GLView::create("salon-demo"); // the SDL host announced its size
    view->setDesignResolutionSize(768, 1024, engine::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    director->runWithScene(desktop::demo::createDemoScene());

    int code = 0;
    sdl_host::SdlHost::Callbacks callbacks;
    callbacks.frame = [&](float dt) {
        director->tick(dt);
        if (frames > 0 && static_cast<long>(window->framesRun()) + 1 >= frames) {
            if (!shot.empty() && !window->writePNG(shot, &error)) {
                std::fprintf(stderr, "salon-demo: %s\n", error.c_str());
                code = 1;
            }
            window->quit();
        }
    };
    window->run(callbacks);
    window.reset();
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
    return code;
}
