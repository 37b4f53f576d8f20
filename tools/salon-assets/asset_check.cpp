/*
 * Compares a pack folder with its manifest and gathers what is wrong into one report, which is
 * then printed line by line with a summary at the end. checkAssetPack() points the engine's asset
 * root at the folder, decodes the pictures and keeps their sizes, then tries the sounds. The
 * family and touch-target checks work from those sizes alone, so they have to come after the
 * pictures. Particle descriptions and the search for unlisted files follow. A file that fails is
 * noted and the check goes on, so one run shows all the problems.
 */
#include "tools/salon-assets/asset_check.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/particles/particle_loader.h"
#include "engine/platform/assets.h"
#include "engine/scene/texture_cache.h"

namespace salon_assets {

namespace {

// The pack folder is the asset root while the check runs, so every file is read the way the
// game reads it (a name that climbs out of the folder is refused the same way).
class AssetRootScope {
public:
    // The old root is saved in the initializer list, before the body replaces it.
    explicit AssetRootScope(const std::string& folder) : previous_(engine::getAssetRoot()) {
        engine::setAssetRoot(folder);
    }
    ~AssetRootScope() { engine::setAssetRoot(previous_); }
    AssetRootScope(const AssetRootScope&) = delete;
    AssetRootScope& operator=(const AssetRootScope&) = delete;

private:
    std::string previous_;
};

// The effects' decoder needs an open mixer. When nothing has opened one, the checker opens its
// own on the dummy driver and closes it again; a mixer that is already open is used as it is.
class SoundDecoder {
public:
    SoundDecoder() {
        // A nonzero answer means the mixer is open already. backend_ then stays null, so the
        // destructor closes nothing that belongs to someone else.
        if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) return;
        // The driver is chosen when SDL's audio starts, so the hint is only set if that has not
        // happened yet. It is reset right after opening, or audio opened later in this process
        // would be silent too.
        const bool forceDummy = SDL_WasInit(SDL_INIT_AUDIO) == 0;
        if (forceDummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        backend_ = engine::openSdlAudioBackend(&error_);
        if (forceDummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!backend_) error_ = "no sound decoder: the audio device did not open (" + error_ + ")";
    }

    // What the game's backends find first, then what the decoder says.
    std::string problem(const std::string& file, const std::vector<uint8_t>& bytes) const {
        // A decoder that did not open is reported for every sound, so that no sound passes
        // unchecked.
        if (!error_.empty()) return error_;
        std::string why = engine::soundContentProblem(file, bytes);
        return why.empty() ? engine::soundDecodeProblem(bytes) : why;
    }

private:
    std::unique_ptr<engine::AudioBackend> backend_;
    std::string error_;
};

// Can be compared for equality but has no order, which is why checkFamilies() counts sizes in a
// vector and not in a map.
struct FrameSize {
    int width, height;
    bool operator==(const FrameSize&) const = default;
};

// Reads a listed file of the pack: nothing (and the problem noted) when it is missing or unreadable.
std::optional<std::vector<uint8_t>> readListed(const std::string& name, AssetCheckReport& report,
                                               std::vector<AssetProblem>& unreadable) {
    // A missing file goes into the common list, an unreadable one into the list of its kind that
    // the caller passes. Either way the caller gets nothing and skips the file, so it is reported
    // once.
    if (!engine::assetExists(name)) {
        report.missing.push_back(name);
        return std::nullopt;
    }
    auto bytes = engine::readAsset(name);
    if (!bytes) unreadable.push_back({name, "could not be read"});
    return bytes;
}

// Works in two passes over each family: the first counts how many pictures have each size, the
// second reports those that differ from the most frequent one. With sizes 5 x 5, 6 x 6, 6 x 6 the
// counts are 1 and 2, so the first picture is reported against 6 x 6, shared by 2 of 3.
void checkFamilies(const AssetManifest& manifest, const std::map<std::string, FrameSize>& sizes,
                   AssetCheckReport& report) {
    for (const auto& [family, members] : manifest.families) {
        // The majority frame; on a tie, the frame of the earliest picture listed.
        std::vector<std::pair<FrameSize, size_t>> counts;
        size_t decoded = 0;
        for (const auto& name : members) {
            auto it = sizes.find(name);
            if (it == sizes.end()) continue; // missing or undecodable: reported already
            ++decoded;
            auto c = std::find_if(counts.begin(), counts.end(),
                                  [&](const auto& e) { return e.first == it->second; });
            if (c == counts.end())
                counts.emplace_back(it->second, 1);
            else
                ++c->second;
        }
        // One size means that all agree. No size at all, as in a family with nothing decoded, must
        // stop here too, since max_element() would return the end and there would be nothing to
        // read.
        if (counts.size() < 2) continue;
        // max_element() returns the first of equal counts, and the sizes stand in the order they
        // were first met; that settles a tie.
        const auto majority = *std::max_element(
            counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const auto& name : members) {
            auto it = sizes.find(name);
            if (it == sizes.end() || it->second == majority.first) continue;
            report.familyMismatches.push_back({family, name, it->second.width, it->second.height,
                                               majority.first.width, majority.first.height, majority.second,
                                               decoded});
        }
    }
}

void checkTargets(const AssetManifest& manifest, const std::map<std::string, FrameSize>& sizes,
                  AssetCheckReport& report) {
    for (const auto& [name, target] : manifest.targets) {
        auto it = sizes.find(name);
        if (it == sizes.end()) continue; // missing or undecodable: reported already
        const FrameSize frame = it->second;
        // One short side is enough, and equal is large enough: against 120 x 96, a frame of 200 x
        // 95 is reported and one of 120 x 96 is not.
        if (frame.width < target.width || frame.height < target.height)
            report.smallTargets.push_back({name, frame.width, frame.height, target.width, target.height});
    }
}

void findExtraFiles(const AssetManifest& manifest, const std::string& folder, AssetCheckReport& report) {
    std::set<std::string> listed(manifest.pictures.begin(), manifest.pictures.end());
    listed.insert(manifest.sounds.begin(), manifest.sounds.end());
    for (const auto& p : manifest.particles)
        listed.insert(p.name);
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error_code forms a folder that cannot be opened or read ends the search instead of
    // throwing.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') { // .gitkeep, editor files, hidden folders
            // Has to be called before the iterator moves on, as it is the next step that would
            // enter the folder.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        // Relative to the pack and with forward slashes, to match the names in the manifest:
        // "/tmp/p/sub/x.png" in the folder "/tmp/p" becomes "sub/x.png".
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        if (!listed.count(relative)) report.extraFiles.push_back(relative);
    }
    // The order in which a directory is listed is not specified; sorting makes the report the same
    // on each run.
    std::sort(report.extraFiles.begin(), report.extraFiles.end());
}

} // namespace

AssetCheckReport checkAssetPack(const AssetManifest& manifest, const std::string& folder) {
    // Declared first and so destroyed last: the old asset root comes back after everything below
    // is done, also when something throws.
    AssetRootScope root(folder);
    AssetCheckReport report;
    report.filesChecked = manifest.fileCount();

    // Holds only pictures that decoded. The later checks take a name that is absent here as
    // already reported.
    std::map<std::string, FrameSize> sizes;
    for (const auto& name : manifest.pictures) {
        auto bytes = readListed(name, report, report.undecodablePictures);
        if (!bytes) continue;
        std::string why;
        engine::RefPtr<engine::Texture> picture = engine::decodePicture(*bytes, name, &why);
        if (!picture)
            report.undecodablePictures.push_back({name, why});
        else
            sizes[name] = {picture->width(), picture->height()};
    }

    // Made once for all the sounds, so the device is opened and closed a single time.
    const SoundDecoder decoder;
    for (const auto& name : manifest.sounds) {
        auto bytes = readListed(name, report, report.undecodableSounds);
        if (!bytes) continue;
        std::string why = decoder.problem(name, *bytes);
        if (!why.empty()) report.undecodableSounds.push_back({name, why});
    }

    checkFamilies(manifest, sizes, report);
    checkTargets(manifest, sizes, report);

    // The particle loader caches its textures by name; what it cached from another folder (an
    // earlier check) must not stand in for this pack's pictures, and this pack's must not stay.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    for (const auto& particle : manifest.particles) {
        if (!engine::assetExists(particle.name)) {
            report.missing.push_back(particle.name);
            continue;
        }
        std::string why;
        // Only success or failure counts here. The loaded description is not kept, so it does not
        // hold on to its textures when the cache is emptied below.
        if (!engine::loadParticleDescription(particle.name, &why))
            report.brokenParticles.push_back({particle.name, why});
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();

    findExtraFiles(manifest, folder, report);
    return report;
}

void printAssetCheckReport(const AssetCheckReport& report, std::ostream& out) {
    for (const auto& name : report.missing)
        out << "missing: [" << name << "]\n";
    for (const auto& p : report.undecodablePictures)
        out << "undecodable picture: [" << p.file << "] " << p.why << "\n";
    for (const auto& p : report.undecodableSounds)
        out << "undecodable sound: [" << p.file << "] " << p.why << "\n";
    for (const auto& m : report.familyMismatches) {
        out << "family mismatch: " << m.family << ": [" << m.file << "] is " << m.width << " x " << m.height
            << ", while " << m.sharing << " of " << m.decoded << " pictures of the family are "
            << m.familyWidth << " x " << m.familyHeight << "\n";
    }
    for (const auto& t : report.smallTargets) {
        out << "small touch target: [" << t.file << "] is " << t.width << " x " << t.height
            << ", while its place on the screen needs at least " << t.targetWidth << " x " << t.targetHeight
            << "\n";
    }
    for (const auto& p : report.brokenParticles) {
        out << "broken particle description: [" << p.file << "] " << p.why << "\n";
    }
    for (const auto& name : report.extraFiles)
        out << "note: [" << name << "] is not in the manifest\n";
    out << assetCheckSummary(report) << "\n";
}

std::string assetCheckSummary(const AssetCheckReport& report) {
    // Pictures and sounds are added together here, though the report lists them apart: 1 picture
    // and 2 sounds give "3 undecodable".
    std::string s = "salon-assets: " + std::to_string(report.filesChecked) + " files checked, " +
                    std::to_string(report.missing.size()) + " missing, " +
                    std::to_string(report.undecodablePictures.size() + report.undecodableSounds.size()) +
                    " undecodable, " + std::to_string(report.familyMismatches.size()) +
                    " family mismatches, " + std::to_string(report.smallTargets.size()) +
                    " small touch targets, " + std::to_string(report.brokenParticles.size()) +
                    " broken particle descriptions";
    // Set apart by a semicolon because these files are no fault, and left out when there are none.
    if (!report.extraFiles.empty())
        s += "; " + std::to_string(report.extraFiles.size()) + " not in the manifest";
    return s;
}

} // namespace salon_assets
