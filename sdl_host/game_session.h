// The game played in the SDL host's window: the launch, the frame loop, and the shut-down when
// the loop ends. The salon program (desktop and browser) and Android's entry both play it so.
#pragma once

#include <functional>
#include <string>

#include "SceneKind.h"

namespace sdl_host {

struct GameSession {
    int width = 768, height = 1024; // the window (the browser's canvas, Android's screen)
    SceneKind start = SceneKind::Title;
    std::string settingsFile; // empty: the platform's settings path
    /// Once the storage is open, before the game launches: installs the host channel.
    std::function<void()> installHostChannel;
    /// Once the game has launched (the desktop announces its pretend banner here).
    std::function<void()> launched;
    /// Stop after this many frames (0: run until the game or the window ends it), writing the
    /// last one to `shot` when that is set.
    long frames = 0;
    std::string shot;
};

/// Plays the game with the asset folder set already (engine::setAssetRoot). Returns the exit
/// code: the game's when it ends the process, 1 when no window or launch could be had, else 0.
/// In the browser it returns 0 at once and the page's animation frames play the game; the
/// shut-down follows when the loop ends.
int playGame(const GameSession& session);

/// What every host does last: the game, the host channel and the engine's singletons go.
void shutDownGame();

} // namespace sdl_host
