// GameApplication: the game as the engine's hosts drive it: launch, background, foreground.
#pragma once

#include "SceneKind.h"
#include "engine/platform/application.h"

class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    /// Shuts the audio engine down.
    ~GameApplication() override;

    /// Sets up the view and the design resolution, resets the banner keys, asks for the first
    /// interstitial, starts the background music and runs the first screen.
    bool applicationDidFinishLaunching() override;
    /// Pauses the director and all sound, and turns the volumes down to (almost) nothing.
    void applicationDidEnterBackground() override;
    /// Resumes everything; full volume again only while the sound switch is on.
    void applicationWillEnterForeground() override;
    /// RGBA 8888, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;

    /// The screen the launch opens: the title unless a host asks for another (before
    /// applicationDidFinishLaunching) so that one screen can be played on its own.
    void setFirstScene(SceneKind kind) { firstScene_ = kind; }
    SceneKind firstScene() const { return firstScene_; }

private:
    SceneKind firstScene_ = SceneKind::Title;
};

/// The native start-up hook: creates a fresh GameApplication and destroys the one before it
/// (if any). Hosts call it once when the game's code is loaded; returns the new instance.
GameApplication* nativeAppInit();
/// Destroys the instance nativeAppInit made (hosts call it when they shut down).
void nativeAppRelease();
