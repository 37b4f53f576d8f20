// ScriptDriver: runs the game headless from a script (platform/script.h) in fixed frames.
//
// The program that runs it (the salon program's --headless mode, tests) sets the engine up,
// makes the driver, launches the game, then hands the script over:
//
//   ScriptHooks hooks;
//   hooks.pause = [&] { app.applicationDidEnterBackground(); };
//   hooks.resume = [&] { app.applicationWillEnterForeground(); };
//   hooks.hostScale = callScaleMyView;   // ... and the two video callbacks
//   if (gl) hooks.shot = [&](const std::string& file) { return context.writePNG(file); };
//   if (gl) hooks.endFrame = [&] { context.endFrame(); };
//   ScriptDriver driver(std::move(hooks), std::cout, std::cerr);  // the trace starts here
//   app.launch();                                                 // traced: settings, scene, ...
//   return driver.run(scriptPath);                                // "-" reads standard input
//
// Every frame is Director::tick(1/60 s). Coordinates of the script are design points on screen
// (origin bottom left); the driver turns them into view coordinates (origin top left) for the
// event dispatcher, so the game's own conversion back is exercised. Touches use id 0.
//
// The driver stops at the end of the script (exit code 0), at a bad line ("FILE:LINE: what was
// expected" on the error stream, exit code 2), when the game calls exitProcess (the game's code)
// or ends the director (0), and when a shot cannot be written (1).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/script.h"
#include "engine/runner/input_injector.h"

namespace engine {

/// What the engine cannot do itself; the program running the driver supplies it.
struct ScriptHooks {
    /// "pause" / "resume": the application goes to the background / returns. Without them the
    /// driver pauses and resumes the director.
    std::function<void()> pause;
    std::function<void()> resume;
    /// "host scale R", "host video-closed B", "host video-completed B": the game's native
    /// callbacks. A line whose callback is missing is a bad line.
    std::function<void(float ratio)> hostScale;
    std::function<void(bool closed)> hostVideoClosed;
    std::function<void(bool completed)> hostVideoCompleted;
    /// "shot FILE": writes the current frame as PNG; false (after logging why) when it could not.
    /// Without it a shot is a bad line: "shot needs --gl".
    std::function<bool(const std::string& file)> shot;
    /// Runs after every frame, as a window host swaps its buffers after each tick (an offscreen
    /// context's endFrame). Optional.
    std::function<void()> endFrame;
};

class ScriptDriver {
public:
    /// The length of one frame in game seconds.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr int kExitDone = 0;
    static constexpr int kExitShotFailed = 1;
    static constexpr int kExitBadLine = 2;

    /// Starts the trace into `trace` (one event a line: "T KIND DETAILS"), installs the director's
    /// scene-started callback (the "scene" event) and the process exit handler. Make the driver
    /// before the game launches so that the launch is traced. Both streams must outlive it; the
    /// director must too (Director::destroyInstance drops the scene callback).
    ScriptDriver(ScriptHooks hooks, std::ostream& trace, std::ostream& errors);
    /// Stops the trace and removes the exit handler.
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    /// Runs the script file at `path`, or standard input when it is "-"; returns the exit code.
    /// An unreadable file is a bad script (2).
    int run(const std::string& path);
    /// A whole script: every line is checked before the first frame runs, so a bad line stops the
    /// runner before anything happens. `name` is the file name the messages give.
    int runText(std::string_view text, const std::string& name);
    /// Commands as they arrive (the runner's "--script -"): each line runs when it is read and
    /// the trace is flushed after it, so another program can drive the game step by step.
    int runStream(std::istream& in, const std::string& name);

    /// Runs one checked command; false when the driver has finished (see exitCode()).
    bool execute(const ScriptCommand& command);
    /// Why the driver cannot run `command` with its hooks ("shot needs --gl"), or nothing.
    std::optional<std::string> check(const ScriptCommand& command) const;
    /// Runs `count` frames, fewer when the game ends the process on the way.
    void runFrames(int64_t count);
    /// Frames of a wait: round(seconds * 60).
    static int64_t framesFor(float seconds);

    /// True once the game has ended the process or the director, or a command failed.
    bool finished() const;
    /// The exit code so far: the game's code after exitProcess, else 0 (or 1 after a failed shot).
    int exitCode() const;

private:
    struct State;
    int fail(const std::string& name, int line, const std::string& what);

    ScriptHooks hooks_;
    std::ostream& trace_;
    std::ostream& errors_;
    std::shared_ptr<State> state_;
    InputInjector input_;
};

} // namespace engine
