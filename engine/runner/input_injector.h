// InputInjector: the finger and the back key of a scripted run. The headless runner's script
// driver and the game tests both play input through it, so a test taps, drags and presses back
// exactly as a script does.
//
// Points are design points on screen (origin bottom left); the injector turns them into view
// coordinates (origin top left) for the event dispatcher, so the game's own conversion back is
// exercised. Each event is followed by one frame; a drag sends one move per frame. The frames
// are run by the owner's `runFrames`, which may run fewer when the game has ended meanwhile
// (`stopped` then says so, and the injector sends nothing more).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/vec2.h"

namespace engine {

class InputInjector {
public:
    using RunFrames = std::function<void(int64_t count)>;
    using Stopped = std::function<bool()>;

    /// Frames of `seconds` at 60 frames a second, rounded to the nearest.
    static int64_t framesFor(float seconds);

    InputInjector(RunFrames runFrames, Stopped stopped)
        : runFrames_(std::move(runFrames)), stopped_(std::move(stopped)) {}

    /// One touch event each, then one frame.
    void down(Vec2 point);
    void move(Vec2 point);
    void up(Vec2 point);
    /// The system takes the touch away (a call, a notification shade), then one frame.
    void cancel(Vec2 point);
    /// Down, one frame, up, one frame.
    void tap(Vec2 point);
    /// Down at `from`, a move every frame along the line for `seconds`, up at `to`.
    void drag(Vec2 from, Vec2 to, float seconds);
    /// The device back key is released, then one frame.
    void back();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void touch(Phase phase, Vec2 point);
    bool stopped() const { return stopped_ && stopped_(); }

    RunFrames runFrames_;
    Stopped stopped_;
};

} // namespace engine
