// Picture files through the engine's decoder (the texture cache's).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/texture_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    engine::RefPtr<engine::Texture> picture = engine::decodePicture(bytes, "fuzz.png", &error);
    if (!picture && error.empty()) __builtin_trap(); // a refusal always says why
    return 0;
}
