/*
 * Turns asset names into paths below one process-wide root folder and reads the files there. Both
 * assetExists and readAsset go through resolveAssetPath first, so a name it refuses is never
 * opened or probed.
 */
#include "engine/platform/assets.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
std::string& root() {
    static std::string r = "assets";
    return r;
}
} // namespace

void setAssetRoot(const std::string& folder) {
    root() = folder;
}
const std::string& getAssetRoot() {
    return root();
}

std::optional<std::string> resolveAssetPath(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name()) return std::nullopt;
    // Normalising folds inner ".." parts first: "a/../b.png" becomes "b.png" and passes, while
    // "a/../../b.png" becomes "../b.png" and is refused.
    for (const auto& part : p.lexically_normal()) {
        if (part == "..") return std::nullopt;
    }
    return (std::filesystem::path(root()) / p).string();
}

bool assetExists(const std::string& name) {
    auto path = resolveAssetPath(name);
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing.
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::vector<uint8_t>> readAsset(const std::string& name) {
    auto path = resolveAssetPath(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, not nullopt.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace engine
