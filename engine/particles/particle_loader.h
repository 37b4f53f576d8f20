// Loading particle-emitter descriptions: the common plist format (XML or binary), read with
// libplist.
//
// Lenient where real files are sloppy: an integer where a real is expected, a number written
// as a string, a missing key (it reads 0; missing blend keys read as plain alpha blending).
// Strict where a value is impossible: maxParticles or particleLifespan not above 0 (or more
// particles than kMaxParticles), an unknown emitterType or positionType, a blend factor that is
// no GL blend factor, a number that is not finite, a texture that cannot be had. The problem
// then names the key: "maxParticles: must be more than 0 (it is 0)".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/particles/particle_settings.h"
#include "engine/render/texture.h"

namespace engine {

/// More particles than this in one system is taken for a broken file.
inline constexpr int kMaxParticles = 100000;

/// The settings of a description held in memory. The texture keys are not decoded: the file
/// name lands in settings.textureFileName and the embedded picture's text in `imageData`
/// (may be null). On failure returns nothing and sets `problem`.
std::optional<ParticleSettings> parseParticleSettings(const std::vector<uint8_t>& bytes,
                                                      std::string* imageData, std::string* problem);

/// The particles' picture: textureImageData (base64; gunzipped when it starts with the gzip
/// magic 1F 8B; PNG or TIFF), decoded once into the texture cache under "FILE#textureImageData",
/// or else textureFileName, looked up next to the description inside the asset folder.
/// Null with `problem` set when neither gives a picture.
Texture* loadParticleTexture(const std::string& descriptionFile, const ParticleSettings& settings,
                             const std::string& imageData, std::string* problem);

struct ParticleDescription {
    ParticleSettings settings;
    RefPtr<Texture> texture;
};

/// Reads, parses and checks the description `file` from the asset folder, with its texture.
std::optional<ParticleDescription> loadParticleDescription(const std::string& file, std::string* problem);

/// The description `file` as particle systems use it: read and parsed once per file (a name
/// in an asset folder), a failure included; the picture comes from the texture cache each time.
/// On failure returns nothing with `problem` set, and `newProblem` says whether this call found
/// it (so that it is logged once per file, not once per use; a missing or broken picture file
/// that several descriptions name, once for all of them).
std::optional<ParticleDescription> sharedParticleDescription(const std::string& file, std::string* problem,
                                                             bool* newProblem);

} // namespace engine
