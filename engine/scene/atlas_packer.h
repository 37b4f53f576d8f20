// Atlas packing: where pictures go in shared pages (stb_rect_pack), and copying them there.
//
// Each picture gets a gutter of one pixel all round that repeats its edge pixels, so that
// linear filtering at its edges reads what clamping to the edge of a texture of its own would:
// a picture draws the same from a page as alone.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/picture_decoder.h"

namespace engine {

struct AtlasLayout {
    struct Place {
        size_t page;
        int x, y; // the picture's top-left pixel in its page (inside its gutter)
    };
    std::vector<PictureSize> pages;
    std::vector<Place> places; // one per picture, in the order given
};

/// Runs work(0 .. n-1), in any order, on as many threads as it likes.
using ForEach = std::function<void(size_t n, const std::function<void(size_t)>& work)>;

/// Packs pictures (each at most `limit` - 2 pixels a side, for its gutter) into pages of at
/// most `limit` x `limit` pixels: little area and few pages, each cut down to the smallest size
/// found that holds what is in it. The sizes it tries are tried through `forEach`.
AtlasLayout packAtlas(const std::vector<PictureSize>& pictures, int limit, const ForEach& forEach);

/// Copies a picture of w x h RGBA8 pixels into a page `pageWidth` pixels wide at (x, y), with
/// its edge pixels repeated into the gutter around it.
void copyIntoPage(uint8_t* page, int pageWidth, const uint8_t* picture, int w, int h, int x, int y);

} // namespace engine
