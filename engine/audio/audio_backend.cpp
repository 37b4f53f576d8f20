#include "engine/audio/audio_backend.h"

#include "engine/platform/assets.h"

namespace engine {

std::string soundFileProblem(const std::string& file) {
    if (!resolveAssetPath(file)) return file.empty() ? "no file name" : "the name leaves the asset folder";
    if (!assetExists(file)) return "not found";
    return {};
}

} // namespace engine
