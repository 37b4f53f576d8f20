#include "engine/platform/trace.h"

#include <cstdio>

#include "engine/base/log.h"
#include "engine/scene/director.h"

namespace engine::trace {

namespace {
struct State {
    Sink sink;
    int logSink = 0;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void start(Sink sink) {
    stop();
    State& s = state();
    s.sink = std::move(sink);
    s.logSink = addLogSink([](const std::string& line) { event("log", line); });
}

void stop() {
    State& s = state();
    if (s.logSink) removeLogSink(s.logSink);
    s.logSink = 0;
    s.sink = nullptr;
}

bool active() { return static_cast<bool>(state().sink); }

void event(const std::string& kind, const std::string& details) {
    State& s = state();
    if (!s.sink) return;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", Director::getInstance()->getTotalTime());
    std::string line = time;
    line += ' ';
    line += kind;
    if (!details.empty()) {
        line += ' ';
        line += details;
    }
    s.sink(line);
}

} // namespace engine::trace
