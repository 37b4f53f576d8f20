// salon-assets: tells an artist what an asset pack lacks or gets wrong.
//
//   salon-assets check DIR [--manifest FILE]
//
// Exit 0 when the pack is clean, 1 when it has problems, 2 for bad usage or a manifest that
// cannot be read.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/salon-assets/asset_check.h"

namespace {

constexpr const char* kUsage =
    "usage: salon-assets check DIR [--manifest FILE]\n"
    "  Checks the asset pack in DIR against the manifest (default: the source tree's\n"
    "  tools/assets/manifest.json): missing files, pictures and sounds that do not decode,\n"
    "  families whose frame sizes differ, particle descriptions that do not load.\n"
    "  Exit 0 when the pack is clean, 1 when it is not, 2 for bad usage.\n";

// Returns the exit code, so main can report and leave in one statement.
int usageError(const std::string& why) {
    std::cerr << "salon-assets: " << why << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Set before the arguments are read, so --manifest replaces it; if the option is repeated, the
    // last one wins.
    std::string manifestPath = salon_assets::defaultManifestPath();
    std::vector<std::string> words;
    for (size_t i = 0; i < args.size(); ++i) {
        // Acts as soon as it is reached, so an unknown option earlier on the line is still
        // reported as an error instead.
        if (args[i] == "-h" || args[i] == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (args[i] == "--manifest") {
            if (i + 1 == args.size()) return usageError("--manifest needs a file");
            // Steps past the file name so that the loop doesn't read it as a word or an option.
            manifestPath = args[++i];
        } else if (args[i].starts_with("--")) {
            return usageError("unknown option " + args[i]);
        } else {
            // A single dash is not treated as an option here: "-x" counts as a word.
            words.push_back(args[i]);
        }
    }
    // Options may stand anywhere, since only the remaining words are counted: "check --manifest
    // m.json pack" leaves "check" and "pack".
    if (words.size() != 2 || words[0] != "check") return usageError("expected: check DIR");
    const std::string& folder = words[1];
    std::error_code ec;
    // With the error code passed in, a path that can't be examined gives false instead of
    // throwing.
    if (!std::filesystem::is_directory(folder, ec)) return usageError(folder + " is not a folder");

    std::string error;
    const auto manifest = salon_assets::loadAssetManifest(manifestPath, &error);
    if (!manifest) {
        std::cerr << "salon-assets: bad manifest: " << error << "\n";
        // The same code as bad usage, which keeps 1 for problems found in the pack itself.
        return 2;
    }
    const salon_assets::AssetCheckReport report = salon_assets::checkAssetPack(*manifest, folder);
    salon_assets::printAssetCheckReport(report, std::cout);
    return report.clean() ? 0 : 1;
}
