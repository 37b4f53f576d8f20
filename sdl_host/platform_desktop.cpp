// The desktop's side of the SDL host: standard error for the log (the engine's default), ALSA
// kept quiet, the GL driver kept loaded, SDL's preferences folder for the settings.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "sdl_host/platform.h"

#if SALON_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace sdl_host {

namespace {

#if SALON_HAVE_ALSA
// ALSA writes its own lines to standard error while SDL looks for a sound card (nine of them on
// a machine without one); the audio engine's single line says what matters.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

} // namespace

void preparePlatform() {
#if SALON_HAVE_ALSA
    snd_lib_error_set_handler(ignoreAlsaMessage);
#endif
}

// The GL driver (Mesa's swrast_dri.so and what it pulls in) is unloaded when SDL shuts the GL
// library down, while its globals still hold what it allocated; a leak checker at exit then sees
// that memory as lost. Every library loaded once the context exists stays loaded until the
// process ends, so its memory is still reachable there (the system frees it with the process).
void contextCreated() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

std::string settingsPath() {
    if (char* pref = SDL_GetPrefPath("Salon", "salon")) {
        std::string path = std::string(pref) + "settings.json";
        SDL_free(pref);
        return path;
    }
    return "salon-settings.json";
}

void windowRunStarted() {}

} // namespace sdl_host
