// A temporary asset folder for tests that load pictures: small PNGs of one colour, written on
// demand, and files of any bytes (a broken picture). The asset root points at it while it
// lives; the texture cache is emptied when it goes.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/color.h"
#include "engine/platform/assets.h"
#include "engine/scene/texture_cache.h"
#include "scratch_assets.h"

namespace engine::testing {

class PictureFolder : public salon_test::ScratchAssets {
public:
    ~PictureFolder() { TextureCache::destroyInstance(); }

    /// Writes a w x h picture of one colour.
    void picture(const std::string& name, int w, int h, Color4B colour = {255, 255, 255, 255}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
        const int rc = IMG_SavePNG(s, (folder() / name).string().c_str());
        SDL_FreeSurface(s);
        ASSERT_EQ(rc, 0) << IMG_GetError();
    }
    void file(const std::string& name, const std::string& bytes) { write(name, bytes); }
};

} // namespace engine::testing
