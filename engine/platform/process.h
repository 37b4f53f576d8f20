// Ending the process. The game asks here; the host decides what it means (the desktop program
// stops its loop and exits with the code, tests record it), so nothing dies under a test.
#pragma once

#include <functional>

namespace engine {

/// Writes the "exit" trace event and hands the code to the host's handler. Without a handler
/// the process exits at once.
void exitProcess(int code);
void setExitHandler(std::function<void(int code)> handler);

} // namespace engine
