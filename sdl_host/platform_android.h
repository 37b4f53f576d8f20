// What only the Android app's entry (android/sdl_main.cpp) needs of the SDL host.
#pragma once

#include <string>

namespace sdl_host {

/// The asset pack, unpacked from the APK into the app's internal storage when this build of the
/// app has not done so yet; returns the folder (the engine reads its assets as files).
std::string unpackAssets();

} // namespace sdl_host
