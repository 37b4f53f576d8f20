/*
 * Opens an SDL window with a GL ES 2.0 context, gives the director a renderer for it and drives
 * the game frame by frame. step() is the hub: it feeds the waiting SDL events to handle(), then
 * measures the time step, lets the frame callback or the director draw, and swaps. Both halves
 * share flags: running_ ends the loop, background_ holds frames back, and touching_ decides which
 * mouse events count as a touch. Touch positions are mapped with the drawable size that
 * updateSize() last recorded. Work from other threads travels through the same event queue.
 */
#include "sdl_host/sdl_host.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/render/offscreen_context.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "sdl_host/platform.h"

namespace sdl_host {

using engine::Director;
using engine::KeyCode;
using engine::Vec2;

namespace {

// The SDL event that carries posted work; registered with the first host.
std::atomic<Uint32> postedWorkEvent{0};

} // namespace

// The function moves to the heap because an SDL event carries raw pointers; handle() takes
// ownership back when the event arrives. An empty function, or work posted while no event type is
// registered, is dropped without a word.
void postToGameThread(std::function<void()> work) {
    const Uint32 type = postedWorkEvent.load();
    if (type == 0 || !work) return;
    SDL_Event e{};
    e.type = type;
    e.user.data1 = new std::function<void()>(std::move(work));
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // value on failure. Without a queued event nobody would receive the pointer, so it is freed
    // here.
    if (SDL_PushEvent(&e) != 1) delete static_cast<std::function<void()>*>(e.user.data1);
}

bool parseWindowSize(const std::string& text, int* width, int* height) {
    int w = 0, h = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "768x1024" fills two fields and passes, "768x1024px"
    // fills three and fails, "768" fills one and fails.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > kMaxWindowSide ||
        h > kMaxWindowSide) {
        // The outputs stay untouched on failure, so defaults the caller put there survive.
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

std::unique_ptr<SdlHost> SdlHost::create(const Options& options, std::string* error) {
    std::unique_ptr<SdlHost> host(new SdlHost());
    std::string why;
    // init() needs somewhere to write its reason, while the caller's error may be null, hence the
    // local string. On failure the half-built host is destroyed on return.
    if (!host->init(options, &why)) {
        if (error) *error = why;
        return nullptr;
    }
    return host;
}

namespace {

// Sets SDL's global GL attributes, which are read when the window and its context are created, so
// this has to run before each attempt.
void setContextAttributes(const engine::GLContextAttrs& a, bool withAlpha) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    // SDL takes the colour sizes as minimums, so 0 also accepts a display without an alpha
    // channel.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, withAlpha ? a.alphaBits : 0);
    // Nothing draws with depth or stencil, whatever the game asks for: colour alone fills faster.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The two multisample settings go together: a count of 4 asks for one buffer with 4 samples, a
    // count of 0 turns both off.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

} // namespace

// Builds in order of dependence: video subsystem, window, context, renderer, size. error must not
// be null here; after a failure it holds the reason of the last step tried.
bool SdlHost::init(const Options& options, std::string* error) {
    options_ = options;
    if (!options_.clock) {
        // The counter's frequency is fixed while the system runs, so it is read once and kept in
        // the lambda; count divided by frequency gives seconds.
        options_.clock = [frequency = static_cast<double>(SDL_GetPerformanceFrequency())] {
            return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
        };
    }
    // Without this SDL keeps the mouse captured while a button is down, and a touch dragged out
    // of the window would never hear that it left.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // The event type is shared by the whole process, so later hosts reuse the first one's. If SDL
    // has none left, the value stays 0 and postToGameThread() drops its work.
    if (postedWorkEvent.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1)) postedWorkEvent = type;
    }
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    // Hidden until the first frame is drawn (see step()).
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Some displays have no visual with an alpha channel: then the window goes without one.
    for (bool withAlpha : {true, false}) {
        // When the game asks for no alpha bits, the second attempt would repeat the first one
        // exactly.
        if (!withAlpha && attrs.alphaBits == 0) break;
        setContextAttributes(attrs, withAlpha);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            if (!withAlpha) engine::log("SdlHost: no window with an alpha channel here; using one without");
            break;
        }
        *error = std::string("GL ES 2.0 window: ") + SDL_GetError();
        // The pixel format belongs to the window, so the next attempt needs a new window, not just
        // a new context.
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) return false;
    contextCreated();
    // The swap interval applies to the current context, so the context is made current first. A
    // refused vsync is logged and start-up goes on.
    SDL_GL_MakeCurrent(window_, context_);
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        engine::log("SdlHost: no vsync here (%s); frames are paced by the clock", SDL_GetError());
    }

    auto renderer = std::make_unique<engine::GLRenderer>();
    // The plain pointer is taken before ownership moves to the director; afterwards the local
    // unique_ptr is empty.
    renderer_ = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    updateSize();
    return true;
}

SdlHost::~SdlHost() {
    // renderer_ is set once window and context exist, so a non-null value means both are there to
    // be made current.
    if (renderer_) {
        SDL_GL_MakeCurrent(window_, context_);
        // The renderer frees its GL objects: the context must still be there.
        Director::getInstance()->setRenderer(nullptr);
        renderer_ = nullptr;
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Runs at start, on a size change and on return to the foreground, to keep view and renderer at
// the drawable's size.
void SdlHost::updateSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // View and renderer keep their last usable size, while drawableW_ and drawableH_ take the
    // empty one, which writePNG() tests for.
    if (drawableW_ <= 0 || drawableH_ <= 0) return; // minimised
    const engine::Size frame{static_cast<float>(drawableW_), static_cast<float>(drawableH_)};
    engine::GLView::setDefaultFrameSize(frame);
    if (engine::GLView* view = Director::getInstance()->getOpenGLView()) view->setFrameSize(frame);
    if (renderer_) renderer_->setSurfaceSize(drawableW_, drawableH_);
}

// Example: in a window 800 points wide with a 1600 pixel drawable, x = 100 becomes pixel 200,
// which the view then maps to its own coordinates. Without a view the pixels are returned.
Vec2 SdlHost::toView(int windowX, int windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window coordinates may be points on a high-density screen: first to drawable pixels.
    const Vec2 pixels{
        ww > 0 ? static_cast<float>(windowX) * static_cast<float>(drawableW_) / static_cast<float>(ww) : 0.0f,
        wh > 0 ? static_cast<float>(windowY) * static_cast<float>(drawableH_) / static_cast<float>(wh)
               : 0.0f};
    if (engine::GLView* view = Director::getInstance()->getOpenGLView())
        return view->windowPixelsToView(pixels);
    return pixels;
}

void SdlHost::touch(TouchPhase phase, Vec2 viewPoint) {
    const Callbacks& cb = callbacks_;
    // Kept for a later cancel: leaving the window, losing the focus or going to the background
    // brings no position of its own.
    lastTouch_ = viewPoint;
    if (cb.touch) {
        cb.touch(phase, viewPoint);
        return;
    }
    engine::EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    switch (phase) {
    case TouchPhase::Began:
        events->dispatchTouchBegan(0, viewPoint);
        break;
    case TouchPhase::Moved:
        events->dispatchTouchMoved(0, viewPoint);
        break;
    case TouchPhase::Ended:
        events->dispatchTouchEnded(0, viewPoint);
        break;
    case TouchPhase::Cancelled:
        events->dispatchTouchCancelled(0, viewPoint);
        break;
    }
}

void SdlHost::goBackground() {
    const Callbacks& cb = callbacks_;
    // One minimise can bring several events, such as minimised and hidden; the flag lets the first
    // act and the rest pass.
    if (background_) return;
    if (touching_) {
        // Cleared before the call, so that nothing the touch handler sets off can cancel the same
        // touch again. The cancel goes out before the background callback.
        touching_ = false;
        touch(TouchPhase::Cancelled, lastTouch_);
    }
    background_ = true;
    if (cb.enterBackground) cb.enterBackground();
}

void SdlHost::goForeground() {
    const Callbacks& cb = callbacks_;
    if (!background_) return;
    background_ = false;
    lastFrameTime_ = -1; // the time away is not game time
    updateSize();
    if (cb.enterForeground) cb.enterForeground();
}

void SdlHost::handle(const SDL_Event& e) {
    const Callbacks& cb = callbacks_;
    // The test against 0 keeps an event of type 0 from matching while no type is registered.
    if (e.type != 0 && e.type == postedWorkEvent.load()) {
        // The unique_ptr frees the function after it has run. Posted work also runs in the
        // background, since step() empties the queue before it looks at background_.
        std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(e.user.data1));
        (*work)();
        return;
    }
    switch (e.type) {
    case SDL_QUIT:
        if (cb.closeRequested)
            cb.closeRequested();
        else
            quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (cb.closeRequested)
                cb.closeRequested();
            else
                quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            goBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            goForeground();
            break;
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Losing the focus ends the touch but not the frames. The button release that may
            // follow is ignored, because touching_ is already false.
            if (touching_) {
                touching_ = false;
                touch(TouchPhase::Cancelled, lastTouch_);
            }
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        goBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        goForeground();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !touching_ && !background_) {
            touching_ = true;
            touch(TouchPhase::Began, toView(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (touching_) touch(TouchPhase::Moved, toView(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && touching_) {
            touching_ = false;
            touch(TouchPhase::Ended, toView(e.button.x, e.button.y));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k != SDLK_ESCAPE && k != SDLK_BACKSPACE && k != SDLK_AC_BACK) break;
        // A held key repeats its down event; the game gets one press and one release.
        if (e.key.repeat) break;
        const bool pressed = e.type == SDL_KEYDOWN;
        if (cb.key) {
            cb.key(KeyCode::Back, pressed);
        } else if (pressed) {
            Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(KeyCode::Back);
        } else {
            Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(KeyCode::Back);
        }
        break;
    }
    default:
        break;
    }
}

void SdlHost::run(const Callbacks& callbacks) {
    callbacks_ = callbacks;
    // Must be set before the loop starts, since step() returns false while running_ is false.
    running_ = true;
    lastFrameTime_ = -1;
    runFrameLoop(*this);
}

bool SdlHost::stopping() const {
    return !running_ || Director::getInstance()->isEnded();
}

bool SdlHost::step() {
    SDL_Event e;
    // stopping() is asked before each event, so whatever follows a quit stays in the queue.
    while (!stopping() && SDL_PollEvent(&e))
        handle(e);
    if (stopping()) return false; // the input may have ended it
    if (background_) return true;

    const double now = options_.clock();
    float dt = options_.frameInterval;
    // With the default maximum of 0.1, a 3 second stall steps 0.1 s, and a clock that runs
    // backwards steps 0.
    if (lastFrameTime_ >= 0)
        dt = static_cast<float>(
            std::clamp(now - lastFrameTime_, 0.0, static_cast<double>(options_.maxFrameStep)));
    // The unclamped time is stored, so time cut off by the clamp is dropped and not caught up
    // later.
    lastFrameTime_ = now;

    SDL_GL_MakeCurrent(window_, context_);
    if (callbacks_.frame)
        callbacks_.frame(dt);
    else
        Director::getInstance()->tick(dt);
    ++frames_;
    // A frame that ended the run is counted but not swapped onto the screen.
    if (stopping()) return false;
    SDL_GL_SwapWindow(window_);
    if (!shown_) {
        // Shown with its first frame drawn: the launch and that frame's pictures take a few
        // tenths of a second, which would otherwise show as a black window.
        shown_ = true;
        SDL_ShowWindow(window_);
    }
    return true;
}

void SdlHost::finish() {
    running_ = false;
    // Moved into a local first: the callback may destroy the host and callbacks_ with it, and the
    // local keeps the running function alive. No member is used after the call.
    std::function<void()> finished = std::move(callbacks_.finished);
    callbacks_ = {};
    if (finished) finished(); // may destroy the host
}

bool SdlHost::writePNG(const std::string& path, std::string* error) const {
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        if (error) *error = "the window has no drawable";
        return false;
    }
    const std::vector<uint8_t> pixels = engine::readFramebufferTopDown(drawableW_, drawableH_);
    return engine::writePNGFile(path, drawableW_, drawableH_, pixels.data(), error);
}

} // namespace sdl_host
