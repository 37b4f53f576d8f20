// The asset checker: what a pack folder lacks or gets wrong against the manifest, found with the
// engine's own loaders (the picture decoder of the texture cache, the sound decoder of the audio
// backend, the particle description loader), so that a file the checker passes is a file the
// game loads.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/salon-assets/asset_manifest.h"

namespace salon_assets {

struct AssetProblem {
    std::string file;
    std::string why;
};

/// A picture whose frame differs from the size most pictures of its family share.
struct FamilyMismatch {
    std::string family;
    std::string file;
    int width, height;             // the picture's frame
    int familyWidth, familyHeight; // the family's majority frame
    size_t sharing, decoded;       // pictures that have the majority frame, of those that decode
};

/// A touch-target picture whose frame is smaller than the manifest's target for it.
struct SmallTarget {
    std::string file;
    int width, height;             // the picture's frame
    int targetWidth, targetHeight; // the smallest frame its place on the screen needs
};

struct AssetCheckReport {
    size_t filesChecked = 0;
    std::vector<std::string> missing;
    std::vector<AssetProblem> undecodablePictures;
    std::vector<AssetProblem> undecodableSounds;
    std::vector<FamilyMismatch> familyMismatches;
    std::vector<SmallTarget> smallTargets;
    std::vector<AssetProblem> brokenParticles;
    /// Files in the folder that the manifest does not list: a note, not a fault.
    std::vector<std::string> extraFiles;

    bool clean() const {
        return missing.empty() && undecodablePictures.empty() && undecodableSounds.empty() &&
               familyMismatches.empty() && smallTargets.empty() && brokenParticles.empty();
    }
};

/// Checks the pack in `folder` against `manifest`. Sounds are decoded on SDL's dummy audio
/// driver when audio is not yet running, so no sound card is needed or disturbed. The asset root
/// points at `folder` while it runs and is put back afterwards.
AssetCheckReport checkAssetPack(const AssetManifest& manifest, const std::string& folder);

/// One line per problem ("missing: [file]", "undecodable picture: [file] why", ...), the notes,
/// then the summary line.
void printAssetCheckReport(const AssetCheckReport& report, std::ostream& out);
/// "salon-assets: N files checked, N missing, N undecodable, N family mismatches, N small touch
/// targets, N broken particle descriptions", and the count of files the manifest does not list when there are
/// any.
std::string assetCheckSummary(const AssetCheckReport& report);

} // namespace salon_assets
