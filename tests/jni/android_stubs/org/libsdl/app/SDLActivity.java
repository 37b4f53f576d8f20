package org.libsdl.app;

/** The little of SDL's activity the host activity uses: the libraries it loads. */
public class SDLActivity {
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_net", "SDL2_ttf", "main"};
    }
}
