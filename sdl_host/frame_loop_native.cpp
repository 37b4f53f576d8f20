// The frame loop of the desktop and Android: the host's steps in a plain loop, paced by vsync
// where the driver has it and by the clock where it does not; in the background it sleeps until
// an event comes.
#include <SDL.h>

#include "sdl_host/platform.h"
#include "sdl_host/sdl_host.h"

namespace sdl_host {

void runFrameLoop(SdlHost& host) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const auto frameTicks =
        static_cast<Uint64>(static_cast<double>(frequency) * host.options().frameInterval);
    Uint64 next = SDL_GetPerformanceCounter();
    while (host.step()) {
        if (host.isInBackground()) {
            SDL_WaitEventTimeout(nullptr, 100); // leaves the event for the next step
            next = SDL_GetPerformanceCounter();
            continue;
        }
        // A slow frame is caught up without a burst.
        next += frameTicks;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
        } else if (now - next > frameTicks * 4) {
            next = now;
        }
    }
    host.finish();
}

} // namespace sdl_host
