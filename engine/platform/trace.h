// The trace: one line per event, "T KIND DETAILS", T the game time in seconds with three
// decimals. The headless runner prints it on standard output; tests read it back. Every module
// writes its own events (log lines, scenes, sounds, settings, host calls, exit).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace engine::trace {

using Sink = std::function<void(const std::string& line)>;
/// The game time in seconds that each line starts with (the director's total time in a run).
using Clock = std::function<double()>;

/// Starts tracing into `sink` (one call per line, without newline); also hooks the log in.
/// Without a clock every line says 0.000.
void start(Sink sink, Clock clock = {});
/// Starts tracing into `out`: each line is written with its newline and flushed at once, so
/// that a crash (an abort, a sanitizer's report) keeps every line written before it.
void start(std::ostream& out, Clock clock = {});
/// Stops tracing and unhooks the log.
void stop();
bool active();
/// Writes "T KIND DETAILS" (or "T KIND" when details are empty) when tracing is active. Line
/// breaks in the details are written as \n and \r, so every event stays on one line.
void event(const std::string& kind, const std::string& details = {});

} // namespace engine::trace
