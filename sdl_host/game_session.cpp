#include "sdl_host/game_session.h"

#include <cstdio>
#include <memory>

#include "GameApplication.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/platform/host_channel.h"
#include "engine/platform/process.h"
#include "engine/scene/director.h"
#include "engine/scene/texture_cache.h"
#include "engine/storage/settings_store.h"
#include "sdl_host/platform.h"
#include "sdl_host/sdl_host.h"

namespace sdl_host {

namespace {

constexpr int kNoSurface = 1;

// Everything a window run holds: it outlives playGame in the browser, where the loop runs on.
struct Run {
    GameSession session;
    GameApplication* app = nullptr;
    std::unique_ptr<SdlHost> window;
    int code = 0;
};

void end(Run& run) {
    engine::setExitHandler(nullptr);
    run.window.reset(); // the renderer goes while its context is still there
    shutDownGame();
    // Every subsystem anyone started (video, events, audio) goes down in full, so nothing SDL
    // or its drivers hold outlives the program.
    SDL_Quit();
}

} // namespace

void shutDownGame() {
    nativeAppRelease();
    engine::setHostChannel(nullptr);
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::SettingsStore::destroyInstance();
}

int playGame(const GameSession& session) {
    windowRunStarted(); // before the launch, so that a trace sees it whole
    auto run = std::make_shared<Run>();
    run->session = session;
    engine::AudioEngine::setBackendFactory(engine::createSdlAudioBackend);
    engine::SettingsStore::getInstance()->open(session.settingsFile.empty() ? settingsPath()
                                                                            : session.settingsFile);
    run->app = nativeAppInit();
    run->app->setFirstScene(session.start);
    run->app->initGLContextAttrs();

    SdlHost::Options windowOptions;
    windowOptions.width = session.width;
    windowOptions.height = session.height;
    std::string error;
    run->window = SdlHost::create(windowOptions, &error);
    if (!run->window) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        shutDownGame();
        SDL_Quit();
        return kNoSurface;
    }
    if (session.installHostChannel) session.installHostChannel();

    Run* r = run.get(); // the callbacks below live inside the run's own window, so never outlive it
    engine::setExitHandler([r](int exitCode) {
        r->code = exitCode;
        r->window->quit();
    });
    if (!run->app->applicationDidFinishLaunching()) {
        end(*run);
        return kNoSurface;
    }
    if (session.launched) session.launched();

    SdlHost::Callbacks callbacks;
    callbacks.frame = [r](float dt) {
        engine::Director::getInstance()->tick(dt);
        if (r->session.frames > 0 && static_cast<long>(r->window->framesRun()) + 1 >= r->session.frames) {
            std::string why;
            if (!r->session.shot.empty() && !r->window->writePNG(r->session.shot, &why)) {
                std::fprintf(stderr, "salon: %s\n", why.c_str());
                r->code = kNoSurface;
            }
            r->window->quit();
        }
    };
    callbacks.enterBackground = [r] { r->app->applicationDidEnterBackground(); };
    callbacks.enterForeground = [r] { r->app->applicationWillEnterForeground(); };
    // The run keeps itself alive until its loop has ended (in the browser, long after this
    // function has returned).
    callbacks.finished = [run] { end(*run); };
    run->window->run(callbacks);
    return run->code;
}

} // namespace sdl_host
