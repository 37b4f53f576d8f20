// Picture files through the engine's decoder: PNG, and TIFF as particle descriptions embed it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const std::optional<engine::DecodedPicture> picture =
        engine::decodePictureBytes(data, size, engine::PictureFormats::PngOrTiff, &why);
    if (!picture) {
        if (why.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    // What the decoder promises: a picture of an accepted size, every pixel there.
    if (picture->width < 1 || picture->height < 1 ||
        static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) >
            engine::kMaxPicturePixels)
        __builtin_trap();
    return 0;
}
