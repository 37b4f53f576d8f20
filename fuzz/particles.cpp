// Particle descriptions, XML or binary plist, through the loader the game uses: the settings,
// then the embedded picture (base64, gzip, the picture decoder) when there is one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/particles/particle_loader.h"
#include "engine/scene/texture_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string imageData, problem;
    const std::optional<engine::ParticleSettings> settings =
        engine::parseParticleSettings(bytes, &imageData, &problem);
    if (!settings) {
        if (problem.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    if (settings->totalParticles < 1 || settings->totalParticles > engine::kMaxParticles ||
        !(settings->life > 0))
        __builtin_trap(); // what the loader promises to refuse
    if (!imageData.empty()) {
        engine::loadParticleTexture("fuzz.plist", *settings, imageData, &problem);
        engine::TextureCache::destroyInstance(); // the next input decodes its own picture
    }
    return 0;
}
