// AssetManifest: the list of every asset file the game loads (tools/assets/manifest.json), as
// the asset checker needs it: the file names by kind, the texture each particle description
// names, the families of pictures that must share one frame size, and the smallest frame of each
// picture that is a touch target. The generator's drawing keys ("art", "size", ...) are ignored here.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace salon_assets {

struct AssetManifest {
    struct Particle {
        std::string name;
        std::string texture; // the picture its textureFileName names ("" when it embeds its own)
    };

    std::vector<std::string> pictures;
    std::vector<std::string> sounds;
    std::vector<Particle> particles;
    /// Family name -> its pictures, each of them listed in `pictures`.
    std::map<std::string, std::vector<std::string>> families;
    /// The smallest frame, in points, of a picture that the player taps (a button, an arrow, an
    /// icon, a panel item): its frame is its touch area, and its place on the screen sets how
    /// large that must be for a child's finger.
    struct Target {
        int width, height;
    };
    /// Picture -> its smallest frame, for the pictures that are touch targets.
    std::map<std::string, Target> targets;

    /// Every file the manifest lists.
    size_t fileCount() const { return pictures.size() + sounds.size() + particles.size(); }
};

/// The manifest in the source tree this program was built from.
std::string defaultManifestPath();

/// Reads a manifest from its JSON text. Nothing, with `error` saying where and why, when the
/// text is not JSON, a list or an entry lacks what the checker needs, a file is listed twice,
/// a family names a file that is not one of the pictures, or a target is not two positive whole
/// numbers.
std::optional<AssetManifest> parseAssetManifest(const std::string& text, std::string* error);
/// Reads and parses the manifest file `path`; `error` then starts with the path.
std::optional<AssetManifest> loadAssetManifest(const std::string& path, std::string* error);

} // namespace salon_assets
