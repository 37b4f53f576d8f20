// Asset lookup by file name. Every picture, sound and particle description is named relative
// to the asset folder the host sets; a name that would climb out of it is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The folder assets are read from (desktop: assets/ of the repository or --assets DIR).
void setAssetRoot(const std::string& folder);
const std::string& getAssetRoot();

/// The full path of an asset, or nothing when the name is absolute or climbs out of the asset
/// folder (".." components). Does not check that the file exists.
std::optional<std::string> resolveAssetPath(const std::string& name);
bool assetExists(const std::string& name);
/// The whole file, or nothing when it is missing, unreadable or refused.
std::optional<std::vector<uint8_t>> readAsset(const std::string& name);

} // namespace engine
