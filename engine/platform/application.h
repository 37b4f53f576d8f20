// Application: the game's entry points as a host drives them.
//
// The game derives one class from it. A host (the SDL window, the headless runner, the Android
// glue) asks it for the GL context attributes before it creates the surface, calls
// applicationDidFinishLaunching once the surface exists, then ticks the director; it calls
// applicationDidEnterBackground / applicationWillEnterForeground when the app is hidden and
// shown again. One thread: the host calls everything on the engine's main thread.
#pragma once

namespace engine {

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    /// Forgets the instance, unless a newer one has taken its place already.
    virtual ~Application();

    /// The surface is ready: set up the view and run the first scene. False stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background (hidden, screen off, another app in front).
    virtual void applicationDidEnterBackground() = 0;
    /// The app is back in front.
    virtual void applicationWillEnterForeground() = 0;
    /// Called before the surface exists; hands the wanted attributes to GLView.
    virtual void initGLContextAttrs() {}

    /// The most recently created application that is still alive; null when there is none.
    static Application* getInstance();

private:
    static Application* current_;
};

} // namespace engine
