// salon-bare-frame: the floor of start-up. Brings up SDL and an offscreen EGL ES 2.0 context the
// way `salon --headless --gl` does, clears one frame, hands it to the rasteriser and says "frame"
// on standard output; then waits for standard input to close, so that the benchmark times the
// way to the first frame and not the way out.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/render/offscreen_context.h"

int main() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "salon-bare-frame: %s\n", SDL_GetError());
        return 1;
    }
    std::string error;
    auto context = engine::OffscreenContext::create(768, 1024, &error);
    if (!context) {
        std::fprintf(stderr, "salon-bare-frame: %s\n", error.c_str());
        return 1;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    context->endFrame();
    std::puts("frame");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    context.reset();
    SDL_Quit();
    return 0;
}
