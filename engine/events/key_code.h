// Key codes the game reacts to. The device back key is code 6, as on the Android engine.
#pragma once

namespace engine {

enum class KeyCode : int {
    None = 0,
    Pause = 1,
    ScrollLock = 2,
    Print = 3,
    SysReq = 4,
    Break = 5,
    Back = 6, // the device back key; Escape and Backspace on the desktop
    Backspace = 7,
    Tab = 8,
    Escape = 9,
    Enter = 35,
    Space = 59,
};

} // namespace engine
