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
#include "platform_support.h"

namespace engine::testing {

class PictureFolder {
public:
    PictureFolder() : previousRoot_(getAssetRoot()) { setAssetRoot(folder_.path()); }
    ~PictureFolder() {
        TextureCache::destroyInstance();
        setAssetRoot(previousRoot_);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    /// Writes a w x h picture of one colour.
    void picture(const std::string& name, int w, int h, Color4B colour = {255, 255, 255, 255}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
        const int rc = IMG_SavePNG(s, folder_.file(name).c_str());
        SDL_FreeSurface(s);
        ASSERT_EQ(rc, 0) << IMG_GetError();
    }
    void file(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_.file(name), std::ios::binary) << bytes;
    }

private:
    std::string previousRoot_;
    salon_test::TempFolder folder_;  // removed with everything in it, after the root is restored
};

} // namespace engine::testing
