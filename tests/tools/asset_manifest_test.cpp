/*
 * Tests the manifest reader on JSON text written into the tests, without touching a pack. One test
 * reads a good manifest and checks what ends up in each list, one feeds in manifests with a single
 * fault each and looks for the place and the reason in the message, and one asks for a file that
 * does not exist.
 */
#include <gtest/gtest.h>

#include "tools/salon-assets/asset_manifest.h"

namespace {

using salon_assets::parseAssetManifest;

// Some pictures and sounds carry keys that nothing here asserts on (size, art, loop); they must
// not stop the parse. A particle description without a texture is accepted as well.
TEST(AssetManifest, ReadsNamesTexturesAndFamilies) {
    std::string error;
    const auto m = parseAssetManifest(R"({
        "format": 1,
        "pictures": [{"name": "a.png", "size": [4, 4], "art": "x"}, {"name": "b.png", "target": [120, 96]},
                     {"name": "dot.png"}],
        "sounds": [{"name": "tap.mp3", "loop": false}],
        "particles": [{"name": "p.plist", "texture": "dot.png"}, {"name": "embedded.plist"}],
        "families": {"pair": ["a.png", "b.png"]}
    })",
                                      &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->pictures, (std::vector<std::string>{"a.png", "b.png", "dot.png"}));
    EXPECT_EQ(m->sounds, std::vector<std::string>{"tap.mp3"});
    ASSERT_EQ(m->particles.size(), 2u);
    EXPECT_EQ(m->particles[0].texture, "dot.png");
    EXPECT_EQ(m->particles[1].texture, "");
    EXPECT_EQ(m->families.at("pair"), (std::vector<std::string>{"a.png", "b.png"}));
    // 3 pictures, 1 sound and 2 particle descriptions; families and targets only refer to pictures
    // and add nothing.
    EXPECT_EQ(m->fileCount(), 6u);
    ASSERT_EQ(m->targets.size(), 1u);
    EXPECT_EQ(std::pair(m->targets.at("b.png").width, m->targets.at("b.png").height), std::pair(120, 96));
}

TEST(AssetManifest, BrokenManifestsSayWhereAndWhy) {
    // Completes a manifest after its pictures, so that a case is wrong in one place only and
    // cannot fail for want of another section.
    const std::string tail = R"(, "sounds": [], "particles": [], "families": {}})";
    // `error` is a part of the message, not all of it. Places count from 0, so "pictures[1]" is
    // the second entry, and a name may be used once across all kinds: a sound called like a
    // picture is refused.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"{\"format\": 1, \"pictures\": [", "parse error"},
        {R"({"format": 2, "pictures": [])" + tail, "format: expected 1"},
        {R"({"format": 1, "sounds": [], "particles": [], "families": {}})", "manifest: no \"pictures\""},
        {R"({"format": 1, "pictures": [{"name": "a.png"}, {"size": [1, 1]}])" + tail,
         "pictures[1]: no \"name\""},
        {R"({"format": 1, "pictures": [{"name": 7}])" + tail, "pictures[0].name: expected a file name"},
        {R"({"format": 1, "pictures": [{"name": "a.png"}], "sounds": [{"name": "a.png"}], "particles": [],
            "families": {}})",
         "sounds[0]: \"a.png\" is listed twice"},
        {R"({"format": 1, "pictures": [{"name": "a.png"}], "sounds": [], "particles": [],
            "families": {"hair": ["a.png", "gone.png"]}})",
         "families.hair: \"gone.png\" is not one of the pictures"},
        {R"({"format": 1, "pictures": [], "sounds": [], "particles": [{"name": "p.plist", "texture": "x.png"}],
            "families": {}})",
         "the texture \"x.png\" of \"p.plist\" is not one of the pictures"},
        {R"({"format": 1, "pictures": [{"name": "a.png", "target": [120]}])" + tail,
         "pictures[0].target: expected [width, height] in points above 0, found [120]"},
        {R"({"format": 1, "pictures": [{"name": "a.png", "target": [120, 0]}])" + tail,
         "pictures[0].target: expected [width, height] in points above 0"},
        {R"({"format": 1, "pictures": [{"name": "a.png", "target": [120, 9.5]}])" + tail,
         "pictures[0].target: expected [width, height] in points above 0"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(parseAssetManifest(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "expected \"" << c.error << "\", got: " << error;
    }
}

TEST(AssetManifest, UnreadableFileNamesThePath) {
    std::string error;
    EXPECT_FALSE(salon_assets::loadAssetManifest("/nonexistent/manifest.json", &error));
    EXPECT_EQ(error, "/nonexistent/manifest.json: cannot be read");
}

} // namespace
