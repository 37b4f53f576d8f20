// The browser's side of the SDL host: the log goes to the console (emscripten's standard error),
// the settings live in a folder the page keeps in IndexedDB (web/page.js mounts it and reads it
// back before the game starts), and a window run traces into the page, which its tests read.
#include <emscripten.h>

#include "engine/events/event_dispatcher.h"
#include "engine/platform/trace.h"
#include "engine/runner/scene_dump.h"
#include "engine/scene/director.h"
#include "sdl_host/platform.h"

namespace {

// JavaScript: kept as written.
// clang-format off
EM_JS(int, inPage, (), { return typeof window != 'undefined' && typeof FS != 'undefined'; });

EM_JS(void, pushTraceLine, (const char* line), {
    (Module.salonTrace = Module.salonTrace || []).push(UTF8ToString(line));
});
// clang-format on

} // namespace

namespace sdl_host {

void preparePlatform() {}

void contextCreated() {}

std::string settingsPath() {
    // In a page, the folder kept in IndexedDB; under node (the headless runner) the working folder.
    return inPage() ? "/salon/settings.json" : "salon-settings.json";
}

void windowRunStarted() {
    engine::trace::start([](const std::string& line) { pushTraceLine(line.c_str()); },
                         [] { return engine::Director::getInstance()->getTotalTime(); });
    engine::Director::getInstance()->setSceneStartedCallback(
        [](engine::Scene* scene) { engine::trace::event("scene", engine::sceneTraceName(scene)); });
}

} // namespace sdl_host

// The game's time in seconds (the trace's clock), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE double salon_game_time() {
    return engine::Director::getInstance()->getTotalTime();
}

// The browser's back button (the page turns its history step into this call).
extern "C" EMSCRIPTEN_KEEPALIVE void salon_back() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchKeyPressed(engine::KeyCode::Back);
    events->dispatchKeyReleased(engine::KeyCode::Back);
}
