// WindowHost: the desktop window that plays the game: an SDL2 window with a GL ES 2.0 context,
// the 60 fps loop and the mouse and keyboard as the device's touch screen and back key.
//
//   auto host = desktop::WindowHost::create(options, &error);  // window, context, GLRenderer
//   ... launch the game (the director now draws into the window) ...
//   host->run(callbacks);                                       // until closed or ended
//
// The host announces the drawable's size to GLView (default frame size, and the director's
// view if it has one) at start and on every resize; the design area is always stretched over
// the whole window (exact fit). The left mouse button is the single touch (id 0): pressed =
// began, motion while pressed = moved, released = ended; leaving the window or losing the focus
// mid-touch cancels it. Escape and Backspace are the back key. Minimising or hiding the window
// sends the application to the background (no frames run while there), restoring it brings it
// back. Closing the window asks the loop to stop.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/vec2.h"
#include "engine/events/key_code.h"
#include "engine/render/gl_renderer.h"

namespace desktop {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// The largest window side in pixels (also most GL drivers' largest surface).
constexpr int kMaxWindowSide = 16384;

/// Parses a window size written "WxH" ("768x1024"), each side 1 to kMaxWindowSide; false for
/// anything else.
bool parseWindowSize(const std::string& text, int* width, int* height);

class WindowHost {
public:
    struct Options {
        int width = 768, height = 1024; // window size in pixels: portrait by default
        std::string title = "Salon";
        bool resizable = true;
        bool vsync = true; // where the driver offers it
        float frameInterval = 1.0f / 60.0f;
    };

    /// What the loop calls. Anything left unset gets the default written beside it.
    struct Callbacks {
        /// Once per frame with the fixed step. Default: Director::tick(dt).
        std::function<void(float dt)> frame;
        /// Touch in view coordinates (design points, origin top left), id 0. Default: the
        /// director's event dispatcher.
        std::function<void(TouchPhase phase, engine::Vec2 viewPoint)> touch;
        /// The back key went down (pressed) or up. Default: the director's event dispatcher.
        std::function<void(engine::KeyCode key, bool pressed)> key;
        /// The window was minimised or hidden / came back. Default: nothing.
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        /// The window's close button. Default: quit().
        std::function<void()> closeRequested;
    };

    /// Opens the window and its GL ES 2.0 context with the attributes of
    /// GLView::getGLContextAttrs(), and installs a GLRenderer in the director. Null, with the
    /// reason in `error`, when no window or context can be had.
    static std::unique_ptr<WindowHost> create(const Options& options, std::string* error = nullptr);
    /// Gives the director back a null renderer, then closes the context and the window.
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// Runs frames until quit(), the close button (by default) or Director::end().
    void run(const Callbacks& callbacks);
    /// Stops the loop after the current frame.
    void quit() { running_ = false; }
    bool isInBackground() const { return background_; }
    uint64_t framesRun() const { return frames_; }

    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    SDL_Window* window() const { return window_; }
    engine::GLRenderer* renderer() const { return renderer_; }
    /// Writes what the last frame drew (before it was shown) as a PNG file.
    bool writePNG(const std::string& path, std::string* error = nullptr) const;

private:
    WindowHost() = default;
    bool init(const Options& options, std::string* error);
    void handle(const SDL_Event& e, const Callbacks& cb);
    void updateSize();
    engine::Vec2 toView(int windowX, int windowY) const;
    void touch(const Callbacks& cb, TouchPhase phase, engine::Vec2 viewPoint);
    void goBackground(const Callbacks& cb);
    void goForeground(const Callbacks& cb);

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    engine::GLRenderer* renderer_ = nullptr; // owned by the director
    int drawableW_ = 0, drawableH_ = 0;
    bool running_ = false;
    bool background_ = false;
    bool touching_ = false;
    engine::Vec2 lastTouch_;
    uint64_t frames_ = 0;
};

} // namespace desktop
