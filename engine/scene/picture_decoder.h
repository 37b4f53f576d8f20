// The picture decoder: PNG files (stb_image) and, for pictures embedded in particle
// descriptions, TIFF (libtiff), straight to premultiplied RGBA8.
//
// Nothing else is accepted: other formats reach decoders that are not meant for hostile files.
// A picture's size is read from its header and checked before anything is decoded, so a file
// that only claims to be huge costs nothing: it must be at least 1 x 1, no side longer than
// the largest texture the GPU takes (Texture::maxSize) and at most kMaxPicturePixels pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace engine {

/// The most pixels one picture may have (64 MB as RGBA8).
constexpr size_t kMaxPicturePixels = size_t{4096} * 4096;

enum class PictureFormats { Png, PngOrTiff };

struct PictureSize {
    int width = 0;
    int height = 0;
};

struct DecodedPicture {
    int width = 0;
    int height = 0;
    PixelBuffer pixels; // premultiplied RGBA8, first row at the top
    bool opaque = false;
};

/// The size a picture's header gives, once it is known to be a picture this decoder takes
/// and of a size it accepts; otherwise nothing, and `why` says what is wrong in words for the
/// log ("could not be decoded: not a PNG picture", "refused: 20000 x 20000 pixels, ...").
std::optional<PictureSize> inspectPicture(const uint8_t* bytes, size_t size, PictureFormats formats,
                                          std::string* why);

/// Decodes a picture (inspectPicture first); nothing, with `why`, when it cannot be had.
std::optional<DecodedPicture> decodePictureBytes(const uint8_t* bytes, size_t size, PictureFormats formats,
                                                 std::string* why);

/// Decodes a PNG file held in memory into a texture; null, with `error` set, on failure.
RefPtr<Texture> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error);

} // namespace engine
