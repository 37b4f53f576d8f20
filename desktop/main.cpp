// salon: the game in a window, or headless from a script.
//
//   salon [--start SCREEN] [--window WxH] [--seed N] [--settings PATH] [--assets DIR]
//         [--banner R] [--frames N] [--shot FILE]
//   salon --headless --script FILE|- [--gl] [--start SCREEN] [--window WxH] [--seed N]
//         [--settings PATH] [--assets DIR] [--banner R]
//
// In a window the mouse is the finger and Escape or Backspace the back key; --frames stops
// after N frames and --shot writes the last one as PNG. Headless, the script drives the game
// in frames of 1/60 s and the trace goes to standard output; --gl renders into an offscreen
// GL context so that "shot" works. --banner R pretends that the host loads a banner 1 s after
// launch and leaves R of the screen's height to the game. --start opens the game on another
// screen than the title (after the same launch steps), so that one screen can be played alone.
//
// Exit codes: the game's when it ends the process (0 from the title screen's back key), else 0;
// 2 for a bad argument or a bad script line; 1 when the window or the GL context cannot be had.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "BridgeClass.h"
#include "GameApplication.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/assets.h"
#include "engine/platform/host_channel.h"
#include "engine/platform/process.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/runner/desktop_host_channel.h"
#include "engine/runner/script_driver.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/texture_cache.h"
#include "engine/storage/settings_store.h"
#include "sdl_host/game_session.h"
#include "sdl_host/platform.h"
#include "sdl_host/sdl_host.h"

#ifndef SALON_SOURCE_DIR
#define SALON_SOURCE_DIR "."
#endif

namespace {

constexpr int kBadArguments = 2;
constexpr int kNoSurface = 1;
constexpr float kBannerDelay = 1.0f;

// The names --start takes, in the order --help lists them.
struct StartScreen {
    const char* name;
    SceneKind kind;
};
constexpr StartScreen kStartScreens[] = {
    {"title", SceneKind::Title},   {"levels", SceneKind::LevelSelection}, {"spa", SceneKind::Spa},
    {"makeup", SceneKind::Makeup}, {"dressup", SceneKind::Dressup},       {"photo", SceneKind::PhotoShoot},
};

std::string startScreenNames(const char* separator) {
    std::string names;
    for (const StartScreen& s : kStartScreens) {
        if (!names.empty()) names += separator;
        names += s.name;
    }
    return names;
}

struct Options {
    bool headless = false;
    SceneKind start = SceneKind::Title;
    bool gl = false;
    std::string script;
    std::optional<uint32_t> seed;
    int width = 768, height = 1024;
    std::string settings;
    std::string assets;
    std::optional<float> banner;
    long frames = -1;
    std::string shot;
};

// The options, for --help (on standard output) and after a usage error (on standard error).
void printUsage(FILE* out) {
    std::fprintf(
        out,
        "usage: salon [--start SCREEN] [--window WxH] [--seed N] [--settings PATH] [--assets DIR]\n"
        "             [--banner R] [--frames N] [--shot FILE]\n"
        "       salon --headless --script FILE|- [--gl] [--start SCREEN] [--window WxH] [--seed N]\n"
        "             [--settings PATH] [--assets DIR] [--banner R]\n"
        "\n"
        "The game in a window (the mouse is the finger, Escape or Backspace the back key), or headless\n"
        "from a script that prints the trace (see README.md).\n"
        "\n"
        "  --start SCREEN    the screen the launch opens (default title):\n"
        "                    %s\n"
        "  --window WxH      the window (or headless screen) in pixels, each side 1 to %d; default\n"
        "                    768x1024: the layout fits portrait, and a landscape window runs the top\n"
        "                    bar off its edges, as on a phone held sideways\n"
        "  --seed N          the random seed (headless default 1, in a window a fresh one)\n"
        "  --settings PATH   the settings file (default: the user's preferences folder)\n"
        "  --assets DIR      the asset folder (default: assets/ beside the program or the repository's)\n"
        "  --banner R        a pretend banner 1 s after launch, leaving R (above 0, at most 1) of the\n"
        "                    screen's height to the game\n"
        "  --frames N        in a window: stop after N frames\n"
        "  --shot FILE       in a window: write the last frame as PNG (with --frames)\n"
        "  --headless        no window; --script FILE (or - for standard input) drives the game in\n"
        "                    frames of 1/60 s and the trace goes to standard output\n"
        "  --gl              headless: draw into an offscreen GL context, so that 'shot FILE' works\n"
        "  --help            this text\n"
        "\n"
        "Exit codes: the game's when it ends itself (0 from the title's back key), else 0; 2 for a\n"
        "bad argument or script line; 1 when no window or GL context can be had.\n",
        startScreenNames(", ").c_str(), sdl_host::kMaxWindowSide);
}

int usage(const std::string& why) {
    std::fprintf(stderr, "salon: %s\n", why.c_str());
    printUsage(stderr);
    return kBadArguments;
}

template <class T> bool parseNumber(const std::string& text, T* out) {
    try {
        size_t used = 0;
        if constexpr (std::is_floating_point_v<T>) {
            *out = static_cast<T>(std::stod(text, &used));
        } else {
            long long value = std::stoll(text, &used);
            if (value < 0) return false;
            *out = static_cast<T>(value);
        }
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Fills `o`; an error message when the arguments are not usable.
std::optional<std::string> parseArguments(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--gl") {
            o.gl = true;
        } else if (arg == "--script") {
            if (!value(&o.script)) return "--script needs a file (or - for standard input)";
        } else if (arg == "--start") {
            if (!value(&v)) return "--start needs a screen: " + startScreenNames(", ");
            const StartScreen* found = nullptr;
            for (const StartScreen& s : kStartScreens) {
                if (v == s.name) found = &s;
            }
            if (!found) return "--start: no screen called '" + v + "'; choose " + startScreenNames(", ");
            o.start = found->kind;
        } else if (arg == "--seed") {
            uint32_t seed = 0;
            if (!value(&v) || !parseNumber(v, &seed)) return "--seed needs a whole number";
            o.seed = seed;
        } else if (arg == "--window") {
            if (!value(&v) || !sdl_host::parseWindowSize(v, &o.width, &o.height)) {
                return "--window needs WxH with each side from 1 to " +
                       std::to_string(sdl_host::kMaxWindowSide) + " pixels, e.g. 768x1024";
            }
        } else if (arg == "--settings") {
            if (!value(&o.settings)) return "--settings needs a file";
        } else if (arg == "--assets") {
            if (!value(&o.assets)) return "--assets needs a folder";
        } else if (arg == "--banner") {
            float ratio = 0;
            if (!value(&v) || !parseNumber(v, &ratio) || !(ratio > 0.0f && ratio <= 1.0f)) {
                return "--banner needs the share of the screen left to the game, above 0 and at most 1";
            }
            o.banner = ratio;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!value(&v) || !parseNumber(v, &frames) || frames <= 0)
                return "--frames needs a number of frames";
            o.frames = frames;
        } else if (arg == "--shot") {
            if (!value(&o.shot)) return "--shot needs a file";
        } else {
            return "unknown argument: " + arg;
        }
    }
    if (o.headless && o.script.empty()) return "--headless needs --script FILE|-";
    if (!o.headless && !o.script.empty()) return "--script runs only with --headless";
    if (!o.headless && o.gl) return "--gl is for --headless (a window always draws with GL)";
    if (o.headless && (o.frames > 0 || !o.shot.empty()))
        return "--frames and --shot are for the window (use wait and shot)";
    return std::nullopt;
}

// The asset folder: --assets, else assets/ beside the program or one folder up (the build
// folder sits in the repository), else the repository the program was built from.
std::string findAssets(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    namespace fs = std::filesystem;
    if (char* base = SDL_GetBasePath()) {
        fs::path here = base;
        SDL_free(base);
        for (const fs::path& candidate : {here / "assets", here / ".." / "assets"}) {
            std::error_code ec;
            if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
        }
    }
    return (fs::path(SALON_SOURCE_DIR) / "assets").string();
}

void reportMissingAssets() {
    std::error_code ec;
    if (!std::filesystem::is_directory(engine::getAssetRoot(), ec)) {
        engine::log("salon: no asset folder at [%s]; every picture is a placeholder and every sound silent",
                    engine::getAssetRoot().c_str());
    }
}

// The asset folder and the settings file (--settings, else the platform's). Headless this runs
// inside the traced run, so that what they report (a missing folder, a broken settings file)
// is in the trace.
void openStorage(const Options& o) {
    engine::setAssetRoot(findAssets(o));
    reportMissingAssets();
    engine::SettingsStore::getInstance()->open(o.settings.empty() ? sdl_host::settingsPath() : o.settings);
}

engine::DesktopHostChannel* installDesktopHost() {
    auto channel = std::make_unique<engine::DesktopHostChannel>(engine::DesktopHostChannel::Callbacks{
        callScaleMyView, callSetRewardedVideoClosed, callSetRewardedVideoCompleted});
    engine::DesktopHostChannel* raw = channel.get();
    engine::setHostChannel(std::move(channel));
    return raw;
}

int runHeadless(const Options& o) {
    engine::AudioEngine::setBackendFactory(nullptr); // the recording backend writes the trace
    engine::GLView::setDefaultFrameSize({static_cast<float>(o.width), static_cast<float>(o.height)});

    std::unique_ptr<engine::OffscreenContext> context;
    if (o.gl) {
        std::string error;
        context = engine::OffscreenContext::create(o.width, o.height, &error);
        if (!context) {
            std::fprintf(stderr, "salon: no offscreen GL context: %s\n", error.c_str());
            return kNoSurface;
        }
        auto renderer = std::make_unique<engine::GLRenderer>();
        renderer->setSurfaceSize(o.width, o.height);
        engine::Director::getInstance()->setRenderer(std::move(renderer));
    }

    // The application is made inside the traced run, so its start-up line is traced too.
    GameApplication* app = nullptr;
    engine::ScriptHooks hooks;
    hooks.pause = [&app] { app->applicationDidEnterBackground(); };
    hooks.resume = [&app] { app->applicationWillEnterForeground(); };
    hooks.hostScale = callScaleMyView;
    hooks.hostVideoClosed = callSetRewardedVideoClosed;
    hooks.hostVideoCompleted = callSetRewardedVideoCompleted;
    if (context) {
        hooks.shot = [&context](const std::string& file) {
            std::string error;
            if (context->writePNG(file, &error)) return true;
            std::fprintf(stderr, "salon: shot [%s]: %s\n", file.c_str(), error.c_str());
            return false;
        };
        hooks.endFrame = [&context] { context->endFrame(); };
    }

    int code = 0;
    {
        engine::ScriptDriver driver(std::move(hooks), std::cout, std::cerr);
        openStorage(o);
        app = nativeAppInit();
        app->setFirstScene(o.start);
        app->initGLContextAttrs();
        engine::DesktopHostChannel* host = installDesktopHost();
        if (!app->applicationDidFinishLaunching()) {
            code = kNoSurface;
        } else {
            if (o.banner) host->announceBanner(*o.banner, kBannerDelay);
            code = driver.run(o.script);
        }
    }
    sdl_host::shutDownGame();
    context.reset();
    return code;
}

int runWindow(const Options& o) {
    engine::setAssetRoot(findAssets(o));
    reportMissingAssets();
    sdl_host::GameSession session;
    session.width = o.width;
    session.height = o.height;
    session.start = o.start;
    session.settingsFile = o.settings;
    engine::DesktopHostChannel* host = nullptr;
    session.installHostChannel = [&host] { host = installDesktopHost(); };
    if (o.banner)
        session.launched = [&host, ratio = *o.banner] { host->announceBanner(ratio, kBannerDelay); };
    session.frames = o.frames > 0 ? o.frames : 0;
    session.shot = o.shot;
    return sdl_host::playGame(session);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
    }
    Options o;
    if (auto error = parseArguments(argc, argv, o)) return usage(*error);

    sdl_host::preparePlatform();
    engine::randomSource().seed(o.seed ? *o.seed : (o.headless ? 1u : std::random_device{}()));
    if (!o.headless) return runWindow(o); // it shuts SDL down itself when its loop ends
    const int code = runHeadless(o);
    // Every subsystem anyone started (audio, the offscreen context's) goes down in full, so
    // nothing SDL or its drivers hold outlives the program.
    SDL_Quit();
    return code;
}
