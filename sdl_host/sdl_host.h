// SdlHost: the one host of the game on every platform it runs on (the desktop, the browser and
// Android): an SDL2 window with a GL ES 2.0 context, the frame loop, and the mouse or touch
// screen and the keyboard or back button as the game's single touch and back key.
//
//   auto host = sdl_host::SdlHost::create(options, &error);  // window, context, GLRenderer
//   ... launch the game (the director now draws into the window) ...
//   host->run(callbacks);                                     // frames until closed or ended
//
// What differs between the platforms lives in small files of its own (platform.h): the frame
// loop (a plain loop on the desktop and Android, the browser's animation frames on the web), the
// settings' folder, the log's sink and the start-up entry.
//
// The host announces the drawable's size to GLView (default frame size, and the director's view
// if it has one) at start and on every resize; the design area is always stretched over the whole
// window (exact fit). The left mouse button is the single touch (id 0; SDL turns a finger on a
// touch screen into the same mouse events): pressed = began, motion while pressed = moved,
// released = ended; leaving the window or losing the focus mid-touch cancels it. Escape,
// Backspace and Android's back button are the back key. Minimising or hiding the window, or the
// system sending the app to the background, sends the application to the background (no frames
// run while there); coming back brings it back. Closing the window asks the loop to stop.
//
// Each frame steps the game by the real time since the one before, clamped to maxFrameStep so
// that a stall (a breakpoint, a slow disk, a hidden tab) does not jump the game forward by
// seconds; the first frame, and the first after the background, step frameInterval. The window
// stays hidden until its first frame is drawn.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/vec2.h"
#include "engine/events/key_code.h"
#include "engine/render/gl_renderer.h"

namespace sdl_host {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// The largest window side in pixels (also most GL drivers' largest surface).
constexpr int kMaxWindowSide = 16384;

/// Runs `work` on the game's thread at the host's next step; safe to call from any thread (a
/// platform's callbacks from its own threads come in so). Once a host exists.
void postToGameThread(std::function<void()> work);

/// Parses a window size written "WxH" ("768x1024"), each side 1 to kMaxWindowSide; false for
/// anything else.
bool parseWindowSize(const std::string& text, int* width, int* height);

class SdlHost {
public:
    struct Options {
        int width = 768, height = 1024; // window size in pixels: portrait by default
        std::string title = "Salon";
        bool resizable = true;
        bool vsync = true;                  // where the driver offers it
        float frameInterval = 1.0f / 60.0f; // the pace of the loop where nothing else paces it
        float maxFrameStep = 0.1f;          // the longest step one frame makes the game take
        /// The clock in seconds the frame steps are measured with. Default: SDL's
        /// performance counter.
        std::function<double()> clock;
    };

    /// What the loop calls. Anything left unset gets the default written beside it.
    struct Callbacks {
        /// Once per frame with the time step. Default: Director::tick(dt).
        std::function<void(float dt)> frame;
        /// Touch in view coordinates (design points, origin top left), id 0. Default: the
        /// director's event dispatcher.
        std::function<void(TouchPhase phase, engine::Vec2 viewPoint)> touch;
        /// The back key went down (pressed) or up. Default: the director's event dispatcher.
        std::function<void(engine::KeyCode key, bool pressed)> key;
        /// The window was minimised or hidden, or the app sent away / came back. Default:
        /// nothing.
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        /// The window's close button. Default: quit().
        std::function<void()> closeRequested;
        /// Once, when the loop has stopped. It may destroy the host. Default: nothing.
        std::function<void()> finished;
    };

    /// Opens the window and its GL ES 2.0 context with the attributes of
    /// GLView::getGLContextAttrs(), and installs a GLRenderer in the director. Null, with the
    /// reason in `error`, when no window or context can be had.
    static std::unique_ptr<SdlHost> create(const Options& options, std::string* error = nullptr);
    /// Gives the director back a null renderer, then closes the context and the window.
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    /// Runs frames until quit(), the close button (by default) or Director::end(), then calls
    /// callbacks.finished. On the desktop and Android it returns when the loop has stopped; in
    /// the browser it returns at once, and the browser's animation frames run the loop.
    void run(const Callbacks& callbacks);
    /// One turn of the loop: the waiting events, then a frame unless in the background. False
    /// once the loop is to stop. The platform's frame loop calls it.
    bool step();
    /// Ends a run: calls (and drops) callbacks.finished. The platform's frame loop calls it once
    /// step() said false; nothing of the host may be touched after it.
    void finish();
    /// Stops the loop after the current frame.
    void quit() { running_ = false; }
    bool isRunning() const { return running_; }
    bool isInBackground() const { return background_; }
    uint64_t framesRun() const { return frames_; }
    const Options& options() const { return options_; }

    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    SDL_Window* window() const { return window_; }
    engine::GLRenderer* renderer() const { return renderer_; }
    /// Writes what the last frame drew (before it was shown) as a PNG file.
    bool writePNG(const std::string& path, std::string* error = nullptr) const;

private:
    SdlHost() = default;
    bool init(const Options& options, std::string* error);
    void handle(const SDL_Event& e);
    void updateSize();
    engine::Vec2 toView(int windowX, int windowY) const;
    void touch(TouchPhase phase, engine::Vec2 viewPoint);
    void goBackground();
    void goForeground();
    bool stopping() const;

    Options options_;
    Callbacks callbacks_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    engine::GLRenderer* renderer_ = nullptr; // owned by the director
    int drawableW_ = 0, drawableH_ = 0;
    bool running_ = false;
    bool background_ = false;
    bool touching_ = false;
    bool shown_ = false;
    double lastFrameTime_ = -1; // < 0: the next frame is a first one
    engine::Vec2 lastTouch_;
    uint64_t frames_ = 0;
};

} // namespace sdl_host
