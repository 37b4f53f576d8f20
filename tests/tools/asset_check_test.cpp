/*
 * Tests the pack checker from two sides: in process, by calling checkAssetPack() and reading its
 * report, and from outside, by running the built program through a shell and reading its exit code
 * and output. The tests write small packs into scratch folders, or damage a copy of the committed
 * pack, and expect each fault under its own heading. The file helpers pass whole files through
 * memory, so a test can read a good file, alter its bytes and write it back under the same name.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "engine/scene/texture_cache.h"
#include "tools/salon-assets/asset_check.h"

namespace {

namespace fs = std::filesystem;
using salon_assets::AssetCheckReport;
using salon_assets::AssetManifest;

// A scratch folder, removed with the object.
class ScratchFolder {
public:
    // The process id keeps test programs that run at the same time apart, and the counter keeps
    // the folders of one program apart: the second folder of process 4021 ends in "4021-2".
    ScratchFolder() {
        static int serial = 0;
        path_ = fs::temp_directory_path() /
                ("salon-checker-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(path_);
    }
    // The error_code form keeps a failed removal from throwing out of the destructor; the folder
    // then simply stays behind.
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two to go would delete the folder
    // under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A plain picture of the given frame.
void writePicture(const std::string& path, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // An ASSERT in a helper leaves the helper, not the test that called it: the failure is
    // recorded, but the test goes on without the picture.
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xFF8040FF);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// Sorted, so that expectations do not hang on the order of the report. The order is by byte, which
// puts capitals first: "Shower.mp3" comes before "camera.mp3".
std::vector<std::string> files(const std::vector<salon_assets::AssetProblem>& problems) {
    std::vector<std::string> names;
    for (const auto& p : problems)
        names.push_back(p.file);
    std::sort(names.begin(), names.end());
    return names;
}

// ASSERT needs a function that returns void, so a manifest that does not load is recorded with
// EXPECT and an empty one is returned. The caller has to stop on that itself, which it does by
// asking for a fileCount() above zero.
AssetManifest theManifest() {
    std::string error;
    auto m = salon_assets::loadAssetManifest(salon_assets::defaultManifestPath(), &error);
    EXPECT_TRUE(m) << error;
    return m.value_or(AssetManifest{});
}

// Checks one copy twice, whole and then damaged. The first pass must be clean, or a problem in the
// second could not be put down to the damage done in between.
TEST(AssetCheck, CommittedPackPassesAndEachDamageInACopyIsReportedByName) {
    const AssetManifest manifest = theManifest();
    ASSERT_GT(manifest.fileCount(), 0u);
    ScratchFolder pack;
    fs::copy(std::string(SALON_SOURCE_DIR) + "/assets", pack.str(), fs::copy_options::recursive);

    const AssetCheckReport before = salon_assets::checkAssetPack(manifest, pack.str());
    std::ostringstream cleanOut;
    salon_assets::printAssetCheckReport(before, cleanOut);
    ASSERT_TRUE(before.clean()) << cleanOut.str();
    // Asked separately, because clean() does not look at the extra files.
    EXPECT_EQ(before.extraFiles, std::vector<std::string>{})
        << "the committed pack holds files the manifest does not list";
    EXPECT_EQ(before.filesChecked, manifest.fileCount());

    // One fault of every kind, each in another file (two particle descriptions: one that is no
    // plist at all, one whose values cannot be).
    fs::remove(pack / "MV_Hair3.png");
    std::vector<uint8_t> png = readFile(pack / "Drop.png");
    // Spoils the second half but keeps the last 12 bytes, which in a PNG are the closing IEND
    // chunk (4 bytes of length, 4 of type, 4 of checksum). The file keeps its size, its header and
    // its proper end; the damage lies in what is between them.
    std::fill(png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2), png.end() - 12, 0x5A);
    writeFile(pack / "Drop.png", png);
    const std::vector<uint8_t> shower = readFile(pack / "Shower.mp3");
    writeFile(pack / "Shower.mp3",
              std::vector<uint8_t>(shower.begin(), shower.end() - 50)); // plays, but is cut
    writeFile(pack / "camera.mp3", "not a sound at all, only text that ends here\n");
    const std::vector<uint8_t> water = readFile(pack / "water1.plist");
    writeFile(
        pack / "water1.plist",
        std::vector<uint8_t>(water.begin(), water.begin() + static_cast<std::ptrdiff_t>(water.size() / 2)));
    const std::vector<uint8_t> steam = readFile(pack / "steam.plist");
    // In "$010" the two digits after the dollar sign are the group number, so it reads as group 01
    // and then a literal 0. A value such as 200 becomes 0, while the key and the tag before it
    // stay and the plist remains well formed.
    writeFile(pack / "steam.plist",
              std::regex_replace(std::string(steam.begin(), steam.end()),
                                 std::regex(R"((<key>maxParticles</key>\s*<integer>)\d+)"), "$010"));
    // The copied picture decodes well, so it is the comparison with the rest of its family that
    // has to find it.
    fs::copy_file(pack / "MV_Blush1.png", pack / "MV_Lips2.png", fs::copy_options::overwrite_existing);
    fs::copy_file(pack / "particle_spark.png", pack / "home.png", fs::copy_options::overwrite_existing);
    writeFile(pack / "notes.txt", "an artist's note\n");

    const AssetCheckReport after = salon_assets::checkAssetPack(manifest, pack.str());
    EXPECT_FALSE(after.clean());
    EXPECT_EQ(after.missing, std::vector<std::string>{"MV_Hair3.png"});
    EXPECT_EQ(files(after.undecodablePictures), std::vector<std::string>{"Drop.png"});
    EXPECT_EQ(files(after.undecodableSounds), (std::vector<std::string>{"Shower.mp3", "camera.mp3"}));
    EXPECT_EQ(files(after.brokenParticles), (std::vector<std::string>{"steam.plist", "water1.plist"}));
    EXPECT_EQ(after.extraFiles, std::vector<std::string>{"notes.txt"});

    const std::vector<uint8_t> blush = readFile(pack / "MV_Blush1.png");
    const std::vector<uint8_t> lips = readFile(std::string(SALON_SOURCE_DIR) + "/assets/MV_Lips1.png");
    // The expected frames are decoded from the pictures, not written down as numbers, so the test
    // still holds when new art has other sizes, as long as blush and lips differ.
    auto blushPicture = engine::decodePicture(blush, "MV_Blush1.png", nullptr);
    auto lipsPicture = engine::decodePicture(lips, "MV_Lips1.png", nullptr);
    ASSERT_TRUE(blushPicture && lipsPicture);
    ASSERT_EQ(after.familyMismatches.size(), 1u);
    const auto& m = after.familyMismatches[0];
    EXPECT_EQ(m.family, "lips");
    EXPECT_EQ(m.file, "MV_Lips2.png");
    EXPECT_EQ(std::pair(m.width, m.height), std::pair(blushPicture->width(), blushPicture->height()));
    EXPECT_EQ(std::pair(m.familyWidth, m.familyHeight),
              std::pair(lipsPicture->width(), lipsPicture->height()));
    // One picture differs, so it and those with the majority frame make up all that decoded.
    EXPECT_EQ(m.sharing + 1, m.decoded);
    ASSERT_EQ(after.smallTargets.size(), 1u);
    EXPECT_EQ(after.smallTargets[0].file, "home.png");
    EXPECT_EQ(std::pair(after.smallTargets[0].targetWidth, after.smallTargets[0].targetHeight),
              std::pair(manifest.targets.at("home.png").width, manifest.targets.at("home.png").height));

    std::ostringstream out;
    salon_assets::printAssetCheckReport(after, out);
    const std::string text = out.str();
    // The entries without a newline at the end are beginnings of lines; what may follow them, such
    // as sizes or a decoder's own words, is left open.
    for (const char* line :
         {"missing: [MV_Hair3.png]\n", "undecodable picture: [Drop.png] ",
          "undecodable sound: [Shower.mp3] not a whole MP3 file: the last frame is cut short",
          "undecodable sound: [camera.mp3] not a whole MP3 file: no MPEG audio frame",
          "family mismatch: lips: [MV_Lips2.png] is ",
          "small touch target: [home.png] is 32 x 32, while its place on the screen needs at least ",
          "broken particle description: [water1.plist] ",
          "broken particle description: [steam.plist] maxParticles: must be more than 0",
          "note: [notes.txt] is not in the manifest\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << "no \"" << line << "\" in:\n" << text;
    }
    // The 3 undecodable files are Drop.png, Shower.mp3 and camera.mp3, as the summary adds
    // pictures and sounds together. The file count is the manifest's and does not drop for the
    // missing picture.
    const std::string summary =
        "salon-assets: " + std::to_string(manifest.fileCount()) +
        " files checked, 1 missing, 3 undecodable, 1 family mismatches, 1 small touch targets, 2 broken "
        "particle descriptions; 1 not in the manifest\n";
    // With a shorter text the subtraction below would wrap round, and substr() would throw instead
    // of the test failing with a message.
    ASSERT_GE(text.size(), summary.size());
    EXPECT_EQ(text.substr(text.size() - summary.size()), summary);
}

TEST(AssetCheck, FamiliesAreMeasuredAgainstTheirMajorityFrame) {
    struct {
        ScratchFolder folder;
        AssetManifest manifest;
    } p;
    p.manifest.pictures = {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png"};
    p.manifest.families = {{"three", {"a.png", "b.png", "c.png"}}, // c is the odd one out
                           {"tie", {"d.png", "e.png"}},            // the first listed sets the frame
                           {"gap", {"f.png", "g.png"}}};           // g is missing: nothing to compare
    writePicture(p.folder / "a.png", 4, 4);
    writePicture(p.folder / "b.png", 4, 4);
    writePicture(p.folder / "c.png", 8, 6);
    writePicture(p.folder / "d.png", 5, 5);
    writePicture(p.folder / "e.png", 6, 6);
    writePicture(p.folder / "f.png", 3, 3);

    const AssetCheckReport r = salon_assets::checkAssetPack(p.manifest, p.folder.str());
    EXPECT_EQ(r.missing, std::vector<std::string>{"g.png"});
    ASSERT_EQ(r.familyMismatches.size(), 2u);
    // Looked up by family name, so the test does not depend on the order in which the families are
    // checked.
    const auto& three =
        r.familyMismatches[0].family == "three" ? r.familyMismatches[0] : r.familyMismatches[1];
    const auto& tie = r.familyMismatches[0].family == "tie" ? r.familyMismatches[0] : r.familyMismatches[1];
    EXPECT_EQ(three.file, "c.png");
    EXPECT_EQ(std::tuple(three.width, three.height, three.familyWidth, three.familyHeight),
              std::tuple(8, 6, 4, 4));
    EXPECT_EQ(std::pair(three.sharing, three.decoded), std::pair(size_t{2}, size_t{3}));
    EXPECT_EQ(tie.file, "e.png");
    EXPECT_EQ(std::tuple(tie.familyWidth, tie.familyHeight), std::tuple(5, 5));
}

// The pictures with a target are measured against 120 x 96. exact.png sits on the limit and
// passes, 119 and 95 are one point short in a single direction, and both.png falls short in both
// yet is expected once.
TEST(AssetCheck, TouchTargetsMayBeLargerThanTheirTargetButNeverNarrowerOrLower) {
    ScratchFolder folder;
    AssetManifest manifest;
    struct {
        const char* name;
        int width, height;
        bool small;
    } cases[] = {{"exact.png", 120, 96, false}, {"larger.png", 130, 100, false},
                 {"narrow.png", 119, 96, true}, {"low.png", 120, 95, true},
                 {"both.png", 64, 64, true},    {"untested.png", 8, 8, false}};
    for (const auto& c : cases) {
        manifest.pictures.push_back(c.name);
        if (std::string(c.name) != "untested.png") manifest.targets[c.name] = {120, 96};
        writePicture(folder / c.name, c.width, c.height);
    }
    manifest.pictures.push_back("gone.png"); // missing: reported as missing only
    manifest.targets["gone.png"] = {120, 96};

    const AssetCheckReport r = salon_assets::checkAssetPack(manifest, folder.str());
    EXPECT_EQ(r.missing, std::vector<std::string>{"gone.png"});
    std::vector<std::string> small;
    for (const auto& t : r.smallTargets) {
        small.push_back(t.file);
        EXPECT_EQ(std::pair(t.targetWidth, t.targetHeight), std::pair(120, 96)) << t.file;
    }
    std::sort(small.begin(), small.end());
    EXPECT_EQ(small, (std::vector<std::string>{"both.png", "low.png", "narrow.png"}));
}

// Runs the program; its exit code, and its standard output in `out`.
int runChecker(const std::string& arguments, std::string* out) {
    // The output gets a scratch folder of its own; inside the checked pack it would turn up as an
    // unlisted file.
    ScratchFolder scratch;
    // The program and the output file are quoted here, but `arguments` is pasted in as it is, so
    // callers quote their own paths. Standard error follows standard output into the file, which
    // lets the tests look for error messages too.
    const std::string command = std::string("'") + SALON_ASSETS_PROGRAM + "' " + arguments + " > '" +
                                (scratch / "out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::vector<uint8_t> bytes = readFile(scratch / "out.txt");
    *out = std::string(bytes.begin(), bytes.end());
    // No program can exit with -1, so a shell that did not end normally matches none of the
    // expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AssetCheck, ProgramExitsZeroWhenCleanOneWithProblemsTwoForBadUsage) {
    ScratchFolder pack;
    // The manifests lie in the pack and are not listed in it, so the first case also shows that
    // unlisted files leave the exit code at 0.
    writeFile(pack / "manifest.json", R"({"format": 1, "pictures": [{"name": "a.png"}], "sounds": [],
        "particles": [], "families": {}})");
    writeFile(pack / "bad.json", R"({"format": 1, "pictures": [{"name": "a.png"}])");
    writePicture(pack / "a.png", 2, 2);
    const std::string manifest = " --manifest '" + (pack / "manifest.json") + "'";
    ScratchFolder empty;

    struct Case {
        std::string arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {"check '" + pack.str() + "'" + manifest, 0,
         "salon-assets: 1 files checked, 0 missing, 0 undecodable"},
        {manifest + " check '" + empty.str() + "'", 1, "missing: [a.png]"},
        {"check", 2, "usage: salon-assets check DIR"},
        {"check '" + pack.str() + "' --colour", 2, "unknown option --colour"},
        {"check '" + (pack / "a.png") + "'", 2, "is not a folder"},
        {"check '" + pack.str() + "' --manifest '" + (pack / "none.json") + "'", 2,
         "none.json: cannot be read"},
        {"check '" + pack.str() + "' --manifest '" + (pack / "bad.json") + "'", 2, "bad manifest: "},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(runChecker(c.arguments, &out), c.exitCode) << c.arguments << "\n" << out;
        EXPECT_NE(out.find(c.output), std::string::npos) << c.arguments << "\n" << out;
    }
}

// Runs the program instead of calling the checker, so that an abort would show as a wrong exit
// code and not end the whole test run.
TEST(AssetCheck, AParticleDescriptionWithANulInsideAStringIsReportedNotAborted) {
    // A binary plist holds UTF-16 strings, which can hold U+0000; the picture's name here does.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "maxParticles", plist_new_uint(10));
    plist_dict_set_item(dict, "particleLifespan", plist_new_real(1.0));
    // The one letter outside ASCII makes libplist store the string as UTF-16; plain ASCII would be
    // kept at one byte a character. The "#" marks the place that is overwritten below.
    plist_dict_set_item(dict, "textureFileName", plist_new_string("a\xc3\xa4#.png"));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bin, &length);
    std::vector<uint8_t> bytes(bin, bin + length);
    plist_to_bin_free(bin);
    plist_free(dict);
    // Binary plists hold UTF-16 with the high byte first, so "#" is the byte pair 0, 0x23.
    // Clearing the second byte turns it into U+0000 and leaves the string's length, and with it
    // the offsets in the file, as they were.
    const uint8_t utf16Hash[] = {0, '#'};
    const auto hash = std::search(bytes.begin(), bytes.end(), std::begin(utf16Hash), std::end(utf16Hash));
    ASSERT_NE(hash, bytes.end());
    hash[1] = 0;

    ScratchFolder pack;
    writeFile(pack / "manifest.json", R"({"format": 1, "pictures": [{"name": "a.png"}], "sounds": [],
        "particles": [{"name": "nul.plist"}], "families": {}})");
    writePicture(pack / "a.png", 2, 2);
    writeFile(pack / "nul.plist", bytes);
    std::string out;
    EXPECT_EQ(runChecker("check '" + pack.str() + "' --manifest '" + (pack / "manifest.json") + "'", &out), 1)
        << out;
    EXPECT_NE(out.find("broken particle description: [nul.plist] textureFileName: the text holds a NUL byte"),
              std::string::npos)
        << out;
}

} // namespace
