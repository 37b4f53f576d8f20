/*
 * Traces the exit code, then lets the installed handler decide. With a handler, exitProcess can
 * return, so callers must cope with running on.
 */
#include "engine/platform/process.h"

#include <cstdlib>
#include <string>

#include "engine/platform/trace.h"

namespace engine {

namespace {
std::function<void(int)>& handler() {
    static std::function<void(int)> h;
    return h;
}
} // namespace

void exitProcess(int code) {
    trace::event("exit", std::to_string(code));
    if (handler()) {
        handler()(code);
        return;
    }
    std::exit(code);
}

void setExitHandler(std::function<void(int)> h) {
    handler() = std::move(h);
}

} // namespace engine
