// Scripts for the headless runner: one command a line, read by the script driver.
//
//   wait S                      run the game for S seconds in frames of 1/60 s
//   tap X Y                     touch began, one frame, touch ended, one frame
//   down X Y | move X Y | up X Y    one touch event, then one frame
//   drag X1 Y1 X2 Y2 S          down, a move every frame along the line for S seconds, up
//   back                        the device back key is released, then one frame
//   pause | resume              the application goes to the background / returns
//   host scale R | host video-closed B | host video-completed B    a host callback
//   shot FILE                   the current frame as PNG
//   dump                        the running scene's node tree as a "dump" trace event
//
// Coordinates are design points on screen, origin bottom left; seconds are game time; B is
// true/false (or 1/0). Blank lines are skipped; '#' starts a comment that runs to the line's end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/vec2.h"

namespace engine {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Back,
        Pause,
        Resume,
        HostScale,
        HostVideoClosed,
        HostVideoCompleted,
        Shot,
        Dump
    };
    Kind kind = Kind::Wait;
    /// 1-based line of the script it came from.
    int line = 0;
    /// wait, drag: seconds of game time.
    float seconds = 0.0f;
    /// tap, down, move, up: the point; drag: the start.
    Vec2 point;
    /// drag: the end.
    Vec2 end;
    /// host scale: the ratio.
    float ratio = 0.0f;
    /// host video-closed, host video-completed.
    bool flag = false;
    /// shot: the file to write.
    std::string file;
};

/// A line that is not a command: where, and what was expected there.
struct ScriptError {
    int line = 0;
    std::string expected;
};

/// "FILE:LINE: what was expected", the runner's message for a bad line.
std::string formatScriptError(const std::string& scriptName, const ScriptError& error);

/// One line: nothing (blank or comment), a command, or the error.
using ScriptLine = std::variant<std::monostate, ScriptCommand, ScriptError>;
ScriptLine parseScriptLine(std::string_view text, int line);

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    /// The first bad line; the commands before it are kept.
    std::optional<ScriptError> error;
};
/// A whole script; lines end with "\n" (a "\r" before it is ignored).
ParsedScript parseScript(std::string_view text);

/// The longest wait or drag a line may ask for, in seconds.
inline constexpr float kScriptMaxSeconds = 86400.0f;

} // namespace engine
