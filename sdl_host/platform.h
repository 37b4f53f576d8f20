// What the SDL host does differently on each platform, one small file per platform:
// platform_desktop.cpp, platform_web.cpp and platform_android.cpp (the build takes the one that
// fits), and frame_loop_native.cpp (the desktop and Android) or frame_loop_web.cpp (the browser).
#pragma once

#include <string>

namespace sdl_host {

class SdlHost;

/// Once, before SDL starts: where the engine's log goes and what keeps the system's own noise
/// off it. Desktop: standard error, with ALSA's messages silenced (the audio engine says in one
/// line when there is no sound card); web: the browser's console; Android: logcat.
void preparePlatform();
/// Once the window's GL context exists. Desktop: the GL driver's libraries stay loaded until
/// the process ends, so a leak checker at exit still sees their memory as reachable.
void contextCreated();
/// The settings file. Desktop: SDL's preferences folder; web: a folder kept in the browser's
/// IndexedDB; Android: the app's internal storage.
std::string settingsPath();
/// A window run begins (before the game launches). Web: the page's trace starts, so that the
/// page and its tests can read what the game does, launch included.
void windowRunStarted();
/// Runs host.step() until it says false, then host.finish(). The desktop and Android loop here;
/// the browser is handed the steps as animation frames and this returns at once.
void runFrameLoop(SdlHost& host);

} // namespace sdl_host
