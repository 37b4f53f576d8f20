/*
 * Formats events as single lines for one process-wide sink. start also registers a log sink that
 * passes log lines to event, so both share one stream until stop.
 */
#include "engine/platform/trace.h"

#include <cstdio>
#include <ostream>

#include "engine/base/log.h"

namespace engine::trace {

namespace {
struct State {
    Sink sink;
    Clock clock;
    int logSink = 0;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void start(Sink sink, Clock clock) {
    // Drops the hook of an earlier start; otherwise each log line would be traced twice.
    stop();
    State& s = state();
    s.sink = std::move(sink);
    s.clock = std::move(clock);
    s.logSink = addLogSink([](const std::string& line) { event("log", line); });
}

void start(std::ostream& out, Clock clock) {
    // out is captured by reference and must outlive the tracing.
    start([&out](const std::string& line) { out << line << '\n' << std::flush; }, std::move(clock));
}

void stop() {
    State& s = state();
    // 0 means no hook is registered, which makes repeated stops harmless.
    if (s.logSink) removeLogSink(s.logSink);
    s.logSink = 0;
    s.sink = nullptr;
    s.clock = nullptr;
}

bool active() {
    return static_cast<bool>(state().sink);
}

void event(const std::string& kind, const std::string& details) {
    State& s = state();
    if (!s.sink) return;
    char time[32];
    // At 1.5 seconds, event("exit", "0") writes "1.500 exit 0".
    std::snprintf(time, sizeof time, "%.3f", s.clock ? s.clock() : 0.0);
    std::string line = time;
    line += ' ';
    line += kind;
    if (!details.empty()) {
        line += ' ';
        // One event a line: a line break inside (a log line that holds one) is written as \n.
        for (const char c : details) {
            if (c == '\n') {
                line += "\\n";
            } else if (c == '\r') {
                line += "\\r";
            } else {
                line += c;
            }
        }
    }
    s.sink(line);
}

} // namespace engine::trace
