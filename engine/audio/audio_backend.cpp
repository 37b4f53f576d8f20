/*
 * Finds faults in a sound file without decoding it, first from its name and then from its bytes;
 * an empty result means none was found.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/mp3_structure.h"
#include "engine/platform/assets.h"

namespace engine {

std::string soundFileProblem(const std::string& file) {
    if (!resolveAssetPath(file)) return file.empty() ? "no file name" : "the name leaves the asset folder";
    if (!assetExists(file)) return "not found";
    return {};
}

std::string soundContentProblem(const std::string& file, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return "the file is empty (0 bytes)";
    // Names under four characters count as having no extension. Lowercasing lets "HIT.MP3" get the
    // MP3 check too.
    std::string extension = file.size() >= 4 ? file.substr(file.size() - 4) : std::string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mp3") {
        std::string why = mp3StructureProblem(bytes);
        if (!why.empty()) return "not a whole MP3 file: " + why;
    }
    return {};
}

} // namespace engine
