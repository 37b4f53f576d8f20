// The browser's frame loop: the host's steps run as the browser's animation frames (never a
// blocking loop). After a frame that wrote the settings file, the page's storage folder is
// written back to IndexedDB.
#include <emscripten.h>
#include <sys/stat.h>

#include <optional>

#include "engine/storage/settings_store.h"
#include "sdl_host/platform.h"
#include "sdl_host/sdl_host.h"

namespace {

// JavaScript: kept as written.
// clang-format off
EM_JS(void, writeBackStorage, (), {
    if (typeof FS != 'undefined' && FS.syncfs) {
        FS.syncfs(false, function(err) {
            if (err) console.error('salon: the settings could not be kept in IndexedDB: ' + err);
        });
    }
});
// clang-format on

} // namespace

namespace sdl_host {

namespace {

struct Written {
    bool exists = false;
    long long seconds = 0, nanoseconds = 0, size = 0;
    bool operator==(const Written&) const = default;
};

std::optional<Written> lastWritten; // as the file was at the last write-back

void persistSettingsWhenWritten() {
    Written now;
    struct stat st {};
    const std::string& path = engine::SettingsStore::getInstance()->path();
    if (!path.empty() && stat(path.c_str(), &st) == 0)
        now = {true, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
    // The first frame writes back what the launch flushed; later ones what changed since.
    const bool changed = !lastWritten || !(*lastWritten == now);
    lastWritten = now;
    if (!changed) return;
    writeBackStorage();
}

void stepFrame(void* arg) {
    SdlHost& host = *static_cast<SdlHost*>(arg);
    const bool going = host.step();
    persistSettingsWhenWritten();
    if (!going) {
        emscripten_cancel_main_loop();
        host.finish();
    }
}

} // namespace

void runFrameLoop(SdlHost& host) {
    // 0 frames per second: the browser's own animation frames pace the loop.
    emscripten_set_main_loop_arg(stepFrame, &host, 0, 0);
}

} // namespace sdl_host
