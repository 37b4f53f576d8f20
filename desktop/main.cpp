// salon: opens the window and plays the demo scene.
//   salon [--window WxH] [--frames N] [--shot FILE]
// --frames stops after N frames; --shot writes the last frame as PNG before stopping.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/demo/demo_scene.h"
#include "desktop/window_host.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/texture_cache.h"

int main(int argc, char** argv) {
    desktop::WindowHost::Options options;
    long frames = -1;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--window" && hasValue && desktop::parseWindowSize(argv[i + 1], &options.width, &options.height)) {
            ++i;
        } else if (arg == "--frames" && hasValue && std::atol(argv[i + 1]) > 0) {
            frames = std::atol(argv[++i]);
        } else if (arg == "--shot" && hasValue) {
            shot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: salon [--window WxH] [--frames N] [--shot FILE]\n(bad argument: %s)\n", arg.c_str());
            return 2;
        }
    }

    std::string error;
    auto host = desktop::WindowHost::create(options, &error);
    if (!host) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 1;
    }
    auto* director = engine::Director::getInstance();
    auto view = engine::GLView::create("Salon");
    const engine::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width > frame.height ? 1024 : 768, frame.width > frame.height ? 768 : 1024,
                                  engine::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    director->runWithScene(desktop::demo::createDemoScene());

    int status = 0;
    desktop::WindowHost::Callbacks callbacks;
    callbacks.frame = [&](float dt) {
        director->tick(dt);
        if (frames > 0 && static_cast<long>(host->framesRun()) + 1 >= frames) {
            if (!shot.empty() && !host->writePNG(shot, &error)) {
                std::fprintf(stderr, "salon: %s\n", error.c_str());
                status = 1;
            }
            host->quit();
        }
    };
    callbacks.enterBackground = [director] { director->pause(); };
    callbacks.enterForeground = [director] { director->resume(); };
    host->run(callbacks);

    host.reset();  // the renderer goes while its context is still there
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
    return status;
}
