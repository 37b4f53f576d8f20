/*
 * Formats a message into a string and passes it to standard error, if enabled, and then to the
 * sinks in the order they were added. All calls share one state object, built on first use.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measuring uses up the argument list, hence the copy; the second pass needs args untouched.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty or failed format still logs an empty line.
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    logLine(text);
}

void logLine(const std::string& text) {
    LogState& s = state();
    if (s.toStderr) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    // A sink may add or remove sinks while it runs; iterate over a copy.
    auto sinks = s.sinks;
    for (auto& e : sinks)
        e.sink(text);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    // Ids count up, so a removed sink's id is not reused.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void removeLogSink(int id) {
    auto& v = state().sinks;
    std::erase_if(v, [id](const SinkEntry& e) { return e.id == id; });
}

void setLogToStderr(bool enabled) {
    state().toStderr = enabled;
}

} // namespace engine
