// The engine log: printf-style lines sent to every registered sink.
//
// By default lines go to standard error. The trace (platform/trace.h) adds itself as a sink so
// that the headless runner prints every log line as a "log" event. Not thread-safe: the whole
// game runs on one thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Writes one line (no trailing newline needed) to every sink.
[[gnu::format(printf, 1, 2)]] void log(const char* format, ...);
void logLine(const std::string& text);

using LogSink = std::function<void(const std::string& line)>;

/// Adds a sink; returns its id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);
/// Standard error is a sink of its own; the headless runner keeps it, tests may silence it.
void setLogToStderr(bool enabled);

} // namespace engine
