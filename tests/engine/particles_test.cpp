/*
 * Follows particle effects from a property list on disk to the quads in the render queue.
 * Descriptions are built as XML text, partly turned into the binary form, written to a scratch
 * asset folder and loaded; the emission, motion and drawing tests mostly build their settings in
 * code. Frames are then run on the stage, and the outcome is read from the particles, the
 * scheduler, the captured log and the queue of the last frame. The fixture seeds the random source
 * before a test and drops the texture cache after it. Expected counts rest on a step of one
 * sixtieth of a second.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <sstream>

#include "engine/base/random.h"
#include "engine/particles/particle_loader.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/texture_cache.h"
#include "engine/scheduler/scheduler.h"
#include "scratch_assets.h"
#include "stage_fixture.h"

namespace {

using engine::BlendFunc;
using engine::Color4F;
using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::Vec2;
namespace blend = engine::blend;

// --- Fixture makers ----------------------------------------------------------------------------

// An XML property list written key by key; values are given as their XML elements.
class PlistText {
public:
    // Nine significant digits are enough to bring any float back exactly; the stream's default of
    // six would not be.
    PlistText& real(const std::string& key, double v) {
        std::ostringstream s;
        s.precision(9);
        s << v;
        return raw(key, "<real>" + s.str() + "</real>");
    }
    // One of the refused descriptions passes 4294968066, so the test relies on a long of more than
    // 32 bits.
    PlistText& integer(const std::string& key, long v) {
        return raw(key, "<integer>" + std::to_string(v) + "</integer>");
    }
    // The value goes into the XML as it is, so it must not hold characters such as & or <.
    PlistText& string(const std::string& key, const std::string& v) {
        return raw(key, "<string>" + v + "</string>");
    }
    // A key set twice keeps the later element, which is how the cases below change one entry of
    // the minimal description. Taking the element as text also lets them write <true/> or a real
    // that is not a number.
    PlistText& raw(const std::string& key, const std::string& element) {
        entries_[key] = element;
        return *this;
    }
    // Erasing a key that was never set does nothing.
    PlistText& erase(const std::string& key) {
        entries_.erase(key);
        return *this;
    }
    // The keys come out in alphabetical order, not in the order of the calls, because they are
    // held in a map. A reader must look them up by name anyway.
    std::string xml() const {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [k, v] : entries_)
            out += "  <key>" + k + "</key>" + v + "\n";
        return out + "</dict>\n</plist>\n";
    }

private:
    std::map<std::string, std::string> entries_;
};

// Callers must pass a complete property list, as the parsed tree is used straight away. The
// library allocates both the tree and the output, so the bytes are copied before each is given
// back with its own function.
std::vector<uint8_t> toBinaryPlist(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    std::vector<uint8_t> out(bin, bin + length);
    plist_to_bin_free(bin);
    plist_free(root);
    return out;
}

// A binary plist of `xml` in which every '#' of a string held as UTF-16 (one with a character
// beyond ASCII) is U+0000, which XML cannot hold and which comes back as a NUL byte inside the text.
std::string binaryWithNul(const std::string& xml) {
    std::vector<uint8_t> bytes = toBinaryPlist(xml);
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        // Binary property lists hold UTF-16 with the high byte first, so '#' is the pair 00 23.
        // Clearing the second byte leaves the length alone, and the offsets stored in the file
        // stay right. Plain ASCII text is held in single bytes, which is why the strings passed in
        // carry a letter beyond ASCII.
        if (bytes[i] == 0 && bytes[i + 1] == '#') bytes[i + 1] = 0;
    }
    return {bytes.begin(), bytes.end()};
}

// The same picture as an uncompressed little-endian TIFF (RGBA, unassociated alpha).
std::vector<uint8_t> tiffPicture(int w, int h) {
    std::vector<uint8_t> out;
    // Writes the lowest byte first, so put(8, 2) gives 08 00.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The layout in bytes: header 8, entry count 2, ten entries of 12, next-directory offset 4,
    // which puts the bit depths at 134. These are four numbers of two bytes, so the pixels start
    // at 142. Changing the table means changing the count here as well.
    const uint32_t entries = 10, bitsAt = 8 + 2 + entries * 12 + 4, dataAt = bitsAt + 8;
    put('I' | ('I' << 8), 2);
    put(42, 2);
    put(8, 4);
    put(entries, 2);
    // Each row is tag, type (3 for 16 bits, 4 for 32), count and value, sorted by tag as the
    // format demands. Four bit depths do not fit into the value field, so row 258 holds their
    // offset instead.
    const uint32_t table[][4] = {{256, 3, 1, static_cast<uint32_t>(w)},
                                 {257, 3, 1, static_cast<uint32_t>(h)},
                                 {258, 3, 4, bitsAt},
                                 {259, 3, 1, 1},
                                 {262, 3, 1, 2},
                                 {273, 4, 1, dataAt},
                                 {277, 3, 1, 4},
                                 {278, 3, 1, static_cast<uint32_t>(h)},
                                 {279, 4, 1, static_cast<uint32_t>(w * h * 4)},
                                 {338, 3, 1, 2}};
    for (const auto& e : table) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
        // Written as four bytes for the 16-bit types too: with the low byte first, the value sits
        // at the start of the field, where a reader expects it.
        put(e[3], 4);
    }
    // An offset of 0 ends the list of directories, so the file holds one picture.
    put(0, 4);
    for (int i = 0; i < 4; ++i)
        put(8, 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The upper half is opaque red, the lower half white at alpha 128. The colour is
            // stored unmultiplied, which leaves the premultiplying to the loader.
            const bool top = y < h / 2;
            put(255, 1);
            put(top ? 0 : 255, 1);
            put(top ? 0 : 255, 1);
            put(top ? 255 : 128, 1);
        }
    }
    return out;
}

// Packs the whole input in one call, which works because the output buffer is made large enough
// beforehand.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream z{};
    // Adding 16 to the window size asks zlib for a gzip header and trailer in place of its own
    // wrapper.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(in.size())) + 32);
    // zlib's input pointer is not const by default, though deflate only reads from it.
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized for the worst case; only the bytes really written may go into the text.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Turns three bytes into four characters. A last group of one or two bytes is filled with zero
// bits and padded with '=': the single byte 3 at the end of a seven-byte input becomes "Aw==".
std::string base64(const std::vector<uint8_t>& in) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(in[i]) << 16;
        if (i + 1 < in.size()) n |= static_cast<uint32_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= in[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < in.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? alphabet[n & 63] : '=';
        // 54 is the start of the nineteenth group, so the break follows 57 bytes, or 76
        // characters. A long picture therefore also checks that line breaks in the text are
        // accepted.
        if (i % 57 == 54) out += '\n'; // tools wrap the text in lines
    }
    return out;
}

// A description every loader accepts: a gravity emitter with a picture file next to it.
PlistText minimalDescription() {
    PlistText p;
    p.integer("maxParticles", 10).real("particleLifespan", 1.0).string("textureFileName", "spark.png");
    return p;
}

// Settings made in code: one steady stream of particles without variance.
ParticleSettings steadySettings(int total, float life, float duration) {
    ParticleSettings s;
    // The emission rate follows from these two: total / life particles a second. Steadiness comes
    // from leaving the variances at their defaults.
    s.totalParticles = total;
    s.life = life;
    s.duration = duration;
    // Equal start and end values keep size and colour constant over a particle's life, so a drawn
    // quad is 4 points wide at whatever age it is looked at.
    s.startSize = s.endSize = 4;
    s.startColor = s.endColor = {1, 1, 1, 1};
    return s;
}

class ParticlesTest : public engine::testing::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Particles draw their variances from this shared source; a fixed seed makes a failing run
        // repeatable.
        engine::randomSource().seed(1234);
        // The picture that the minimal description names. Without it those descriptions would be
        // refused.
        assets.write("spark.png", salon_test::pngPicture(8, 8));
    }
    void TearDown() override {
        // The stage is taken down before the cache of the pictures its systems draw with.
        StageTest::TearDown();
        engine::TextureCache::destroyInstance();
    }
    // The scene keeps the system alive, so the plain pointer holds until the system is removed
    // from its parent. Tests that remove it do so as the last step of a case.
    ParticleSystem* addToScene(const engine::RefPtr<ParticleSystem>& system) {
        scene->addChild(system);
        return system.get();
    }
    // The drawing commands of the last frame that hold `count` quads or more.
    std::vector<engine::DrawCommand> commandsOfLastFrame() const {
        // Returned as a copy, so the list stays as it was when further frames are run. The quads
        // are not part of it and have to be read from the queue before the next frame.
        return director->getRenderQueue().commands();
    }
    // Corners 0 and 3 lie across from each other, so their midpoint is the centre of the quad even
    // if it is turned. The index counts from the command's first quad, not from the start of the
    // queue.
    Vec2 quadCentre(const engine::DrawCommand& cmd, uint32_t i) const {
        const engine::Quad& q = director->getRenderQueue().quads()[cmd.firstQuad + i];
        return {(q.corners[0].x + q.corners[3].x) / 2, (q.corners[0].y + q.corners[3].y) / 2};
    }
    salon_test::ScratchAssets assets;
    // Tests check the number of captured lines as well as their text, so a stray or doubled
    // message fails them.
    salon_test::LogCapture logs;
};

// --- Loading -----------------------------------------------------------------------------------

TEST_F(ParticlesTest, EveryKeyOfADescriptionLandsInTheSettingsFromXmlAndBinary) {
    // Nearly every number differs from its neighbours, so that two keys swapped in the loader show
    // up as a wrong value.
    PlistText p;
    // Integers where reals are expected, as sloppy tools write them, and a number as a string.
    p.integer("emitterType", 1)
        .integer("maxParticles", 150)
        .real("duration", 2.5)
        .real("particleLifespan", 1.25)
        .real("particleLifespanVariance", 0.25)
        .integer("angle", 90)
        .real("angleVariance", 30)
        .real("sourcePositionx", 160)
        .real("sourcePositiony", 240)
        .real("sourcePositionVariancex", 7)
        .real("sourcePositionVariancey", 8)
        .integer("speed", 120)
        .real("speedVariance", 11)
        .real("gravityx", -5)
        .real("gravityy", -500)
        .real("radialAcceleration", 13)
        .real("radialAccelVariance", 14)
        .real("tangentialAcceleration", 15)
        .real("tangentialAccelVariance", 16)
        .raw("rotationIsDir", "<true/>")
        .real("maxRadius", 100)
        .real("maxRadiusVariance", 10)
        .real("minRadius", 3)
        .real("minRadiusVariance", 2)
        .real("rotatePerSecond", 45)
        .real("rotatePerSecondVariance", 5)
        .real("startParticleSize", 32)
        .real("startParticleSizeVariance", 4)
        .real("finishParticleSize", 8)
        .real("finishParticleSizeVariance", 2)
        .real("rotationStart", 10)
        .real("rotationStartVariance", 1)
        .real("rotationEnd", 350)
        .real("rotationEndVariance", 3)
        .real("startColorRed", 0.1)
        .real("startColorGreen", 0.2)
        .real("startColorBlue", 0.3)
        .real("startColorAlpha", 0.4)
        .real("startColorVarianceRed", 0.01)
        .real("startColorVarianceGreen", 0.02)
        .real("startColorVarianceBlue", 0.03)
        .real("startColorVarianceAlpha", 0.04)
        .real("finishColorRed", 0.5)
        .real("finishColorGreen", 0.6)
        .real("finishColorBlue", 0.7)
        .string("finishColorAlpha", "0.8")
        .real("finishColorVarianceRed", 0.05)
        .real("finishColorVarianceGreen", 0.06)
        .real("finishColorVarianceBlue", 0.07)
        .real("finishColorVarianceAlpha", 0.08)
        .integer("blendFuncSource", 770)
        .integer("blendFuncDestination", 1)
        .integer("positionType", 2)
        .integer("yCoordFlipped", -1)
        .string("textureFileName", "spark.png");
    assets.write("all.plist", p.xml());
    // Made from the same XML text, so both files must give the same settings and one set of
    // expectations serves for both.
    assets.write("all-binary.plist", toBinaryPlist(p.xml()));

    for (const char* file : {"all.plist", "all-binary.plist"}) {
        SCOPED_TRACE(file);
        auto system = ParticleSystem::create(file);
        // Stops here if loading failed, since the settings would say nothing, and prints the last
        // logged reason.
        ASSERT_TRUE(system->isLoaded()) << (logs.lines.empty() ? "" : logs.lines.back());
        const ParticleSettings& s = system->getSettings();
        EXPECT_EQ(s.mode, ParticleSettings::Mode::Radius);
        EXPECT_EQ(s.totalParticles, 150);
        // Floats are compared in a loop, and the index in the message tells which row failed. Note
        // the rows for the radius: maxRadius is the start radius and minRadius the end radius.
        const std::pair<float, float> reals[] = {
            {s.duration, 2.5f},
            {s.life, 1.25f},
            {s.lifeVar, 0.25f},
            {s.angle, 90},
            {s.angleVar, 30},
            {s.sourcePosition.x, 160},
            {s.sourcePosition.y, 240},
            {s.posVar.x, 7},
            {s.posVar.y, 8},
            {s.speed, 120},
            {s.speedVar, 11},
            {s.gravity.x, -5},
            {s.gravity.y, -500},
            {s.radialAccel, 13},
            {s.radialAccelVar, 14},
            {s.tangentialAccel, 15},
            {s.tangentialAccelVar, 16},
            {s.startRadius, 100},
            {s.startRadiusVar, 10},
            {s.endRadius, 3},
            {s.endRadiusVar, 2},
            {s.rotatePerSecond, 45},
            {s.rotatePerSecondVar, 5},
            {s.startSize, 32},
            {s.startSizeVar, 4},
            {s.endSize, 8},
            {s.endSizeVar, 2},
            {s.startSpin, 10},
            {s.startSpinVar, 1},
            {s.endSpin, 350},
            {s.endSpinVar, 3},
            {s.startColor.r, 0.1f},
            {s.startColor.g, 0.2f},
            {s.startColor.b, 0.3f},
            {s.startColor.a, 0.4f},
            {s.startColorVar.r, 0.01f},
            {s.startColorVar.g, 0.02f},
            {s.startColorVar.b, 0.03f},
            {s.startColorVar.a, 0.04f},
            {s.endColor.r, 0.5f},
            {s.endColor.g, 0.6f},
            {s.endColor.b, 0.7f},
            {s.endColor.a, 0.8f},
            {s.endColorVar.r, 0.05f},
            {s.endColorVar.g, 0.06f},
            {s.endColorVar.b, 0.07f},
            {s.endColorVar.a, 0.08f},
        };
        for (size_t i = 0; i < std::size(reals); ++i)
            EXPECT_FLOAT_EQ(reals[i].first, reals[i].second) << "value " << i;
        EXPECT_TRUE(s.rotationIsDir);
        // The settings keep the factors as the file gives them. Drawing uses others, because the
        // pictures are premultiplied: the source already carries its alpha, so SRC_ALPHA turns
        // into ONE.
        EXPECT_EQ(s.blend, (BlendFunc{blend::SRC_ALPHA, blend::ONE}));
        EXPECT_EQ(system->getDrawBlendFunc(), (BlendFunc{blend::ONE, blend::ONE}))
            << "premultiplied additive";
        EXPECT_EQ(s.positionType, ParticleSettings::PositionType::Grouped);
        EXPECT_EQ(s.yCoordFlipped, -1);
        EXPECT_EQ(s.textureFileName, "spark.png");
        EXPECT_EQ(system->getPosition(), (Vec2{160, 240})) << "the source position places the system";
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->width(), 8);
    }
    // Numbers given as integers or as strings are accepted without a warning.
    EXPECT_TRUE(logs.lines.empty());
}

// The minimal description leaves out most keys, so this pins down the defaults. For the blend keys
// zero would mean a black source, hence their default is ordinary alpha blending instead.
TEST_F(ParticlesTest, MissingKeysReadZeroAndMissingBlendKeysBlendNormally) {
    assets.write("few.plist", minimalDescription().xml());
    auto system = ParticleSystem::create("few.plist");
    ASSERT_TRUE(system->isLoaded());
    const ParticleSettings& s = system->getSettings();
    EXPECT_EQ(s.mode, ParticleSettings::Mode::Gravity);
    EXPECT_EQ(s.duration, 0.0f) << "not endless: only -1 is";
    EXPECT_EQ(s.speed, 0.0f);
    EXPECT_EQ(s.startColor, (Color4F{0, 0, 0, 0}));
    EXPECT_EQ(s.positionType, ParticleSettings::PositionType::Free);
    // Again two views of one setting: non-premultiplied as described, premultiplied as drawn.
    EXPECT_EQ(s.blend, BlendFunc::alphaNonPremultiplied());
    EXPECT_EQ(system->getDrawBlendFunc(), BlendFunc::alphaPremultiplied());
}

TEST_F(ParticlesTest, EmbeddedPngAndTiffPicturesLoadGzippedOrPlain) {
    // Width and height differ, so a loader that swaps them is caught.
    const std::vector<uint8_t> png = salon_test::pngPicture(4, 6);
    const struct {
        const char* file;
        std::string data;
    } cases[] = {{"gzipped.plist", base64(gzip(png))},
                 {"plain.plist", base64(png)},
                 {"tiff.plist", base64(gzip(tiffPicture(4, 6)))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The embedded picture wins over a file name that does not exist.
        assets.write(c.file, minimalDescription()
                                 .string("textureFileName", "gone.png")
                                 .string("textureImageData", c.data)
                                 .xml());
        auto system = ParticleSystem::create(c.file);
        ASSERT_TRUE(system->isLoaded()) << (logs.lines.empty() ? "" : logs.lines.back());
        engine::Texture* t = system->getTexture();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 4);
        EXPECT_EQ(t->height(), 6);
        // First pixel opaque red; last pixel white at half alpha, premultiplied.
        ASSERT_NE(t->pixels(), nullptr);
        // Copied into a vector so that the first and last pixel can be picked out by position,
        // four bytes to a pixel.
        const std::vector<uint8_t> px(t->pixels(), t->pixels() + t->cpuBytes());
        EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
        // The red of the last pixel: 255 * 128 / 255 = 128, with room for one step of rounding.
        // Unpremultiplied it would still be 255.
        EXPECT_NEAR(px[px.size() - 4], 128, 1);
        EXPECT_EQ(px[px.size() - 1], 128);
        // A second system from the same file shares the decoded picture.
        EXPECT_EQ(ParticleSystem::create(c.file)->getTexture(), t);
    }
    EXPECT_TRUE(logs.lines.empty());
}

// Each case spoils one thing, and the log line has to name the file and, where a key is to blame,
// that key. A refused system is still an object the game can add and reset without checking.
TEST_F(ParticlesTest, BrokenDescriptionsAreRefusedWithOneLineAndDrawNothing) {
    // Half of this text ends before the closing tags, which makes it the broken XML of the first
    // case.
    const std::string good = minimalDescription().xml();
    const struct {
        const char* file;
        std::string content;
        // Only a part of the line has to match, so a case may give just its beginning.
        const char* line;
    } cases[] = {
        {"bad-xml.plist", good.substr(0, good.size() / 2), "[bad-xml.plist] not a property list"},
        {"noise.plist", "\x89PNG not a plist at all", "[noise.plist] not a property list"},
        {"array.plist", "<plist><array><integer>1</integer></array></plist>",
         "[array.plist] not a particle description"},
        {"zero.plist", minimalDescription().integer("maxParticles", 0).xml(),
         "[zero.plist] maxParticles: must be more than 0 (it is 0)"},
        {"huge.plist", minimalDescription().integer("maxParticles", 1000000000).xml(),
         "[huge.plist] maxParticles: more than 100000"},
        {"no-life.plist", minimalDescription().erase("particleLifespan").xml(),
         "[no-life.plist] particleLifespan: must be more than 0 (it is 0)"},
        {"dead.plist", minimalDescription().real("particleLifespan", -2).xml(),
         "[dead.plist] particleLifespan: must be more than 0 (it is -2)"},
        {"nan.plist", minimalDescription().raw("speed", "<real>nan</real>").xml(),
         "[nan.plist] speed: not a finite number"},
        {"kind.plist", minimalDescription().integer("emitterType", 3).xml(),
         "[kind.plist] emitterType: must be 0 (gravity) or 1 (radius)"},
        {"where.plist", minimalDescription().integer("positionType", 7).xml(), "[where.plist] positionType:"},
        {"blend.plist", minimalDescription().integer("blendFuncSource", 5).xml(),
         "[blend.plist] blendFuncSource: 5 is not a GL blend factor"},
        // 2^32 + 770 (GL_SRC_ALPHA) must not wrap round to 770.
        {"blend-wide.plist", minimalDescription().integer("blendFuncSource", 4294968066).xml(),
         "[blend-wide.plist] blendFuncSource: 4.29497e+09 is not a GL blend factor"},
        {"nul-name.plist",
         binaryWithNul(minimalDescription().string("textureFileName", "sp\xc3\xa4rk#.png").xml()),
         "[nul-name.plist] textureFileName: the text holds a NUL byte"},
        {"nul-number.plist", binaryWithNul(minimalDescription().string("speed", "12#5\xc3\xa4").xml()),
         "[nul-number.plist] speed: the text holds a NUL byte"},
        {"nul-image.plist",
         binaryWithNul(minimalDescription().string("textureImageData", "iVBO#\xc3\xa4").xml()),
         "[nul-image.plist] textureImageData: the text holds a NUL byte"},
        {"climb.plist", minimalDescription().string("textureFileName", "../../etc/passwd").xml(),
         "[climb.plist] textureFileName: [../../etc/passwd] refused: the name leaves the asset folder"},
        {"absolute.plist", minimalDescription().string("textureFileName", "/Users/artist/spark.png").xml(),
         "[absolute.plist] textureFileName: [/Users/artist/spark.png] refused"},
        {"no-picture.plist", minimalDescription().string("textureFileName", "gone.png").xml(),
         "[no-picture.plist] textureFileName: [gone.png] not found"},
        {"no-texture.plist", minimalDescription().erase("textureFileName").xml(),
         "[no-texture.plist] textureFileName: no picture"},
        {"garbage-image.plist",
         minimalDescription().string("textureImageData", base64({1, 2, 3, 4, 5, 6})).xml(),
         "[garbage-image.plist] textureImageData: not a picture that decodes"},
        {"broken-gzip.plist",
         minimalDescription().string("textureImageData", base64({0x1F, 0x8B, 8, 0, 1, 2, 3})).xml(),
         "[broken-gzip.plist] textureImageData: the gzip-compressed picture is broken"},
    };
    for (const auto& c : cases)
        assets.write(c.file, c.content);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Lines of the case before must go, as exactly one line is expected per file.
        logs.lines.clear();
        auto system = ParticleSystem::create(c.file);
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->isLoaded());
        ASSERT_EQ(logs.lines.size(), 1u) << (logs.lines.empty() ? "" : logs.lines.back());
        EXPECT_NE(logs.lines[0].find(std::string("ParticleSystem: ") + c.line), std::string::npos)
            << logs.lines[0];
        addToScene(system);
        // Resetting is what would start a good system again. Here it must neither schedule an
        // update nor bring particles to life.
        system->resetSystem();
        frames(30);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_FALSE(director->getScheduler()->isUpdateScheduled(system.get()));
    }
    // The refused systems are all still in the scene at this point, so the empty queue covers them
    // together.
    EXPECT_TRUE(director->getRenderQueue().empty());
    logs.lines.clear();
    EXPECT_FALSE(ParticleSystem::create("nowhere.plist")->isLoaded());
    EXPECT_EQ(logs.count("ParticleSystem: [nowhere.plist] not found"), 1u);
}

// The files are rewritten after each use. Good results and failures alike must come from what was
// read the first time.
TEST_F(ParticlesTest, ADescriptionIsReadOnceAndItsFailureLoggedOncePerFile) {
    assets.write("good.plist", minimalDescription().integer("maxParticles", 7).xml());
    assets.write("broken.plist", minimalDescription().integer("maxParticles", 0).xml());
    assets.write("no-picture.plist", minimalDescription().string("textureFileName", "gone.png").xml());
    assets.write("no-picture-too.plist", minimalDescription().string("textureFileName", "gone.png").xml());
    // From the second pass on, good.plist says 99 on disk and broken.plist is valid. Still getting
    // 7 and a refusal shows that neither is read again.
    for (int use = 0; use < 3; ++use) {
        SCOPED_TRACE(use);
        EXPECT_EQ(ParticleSystem::create("good.plist")->getTotalParticles(), 7);
        EXPECT_FALSE(ParticleSystem::create("broken.plist")->isLoaded());
        EXPECT_FALSE(ParticleSystem::create("no-picture.plist")->isLoaded());
        EXPECT_FALSE(ParticleSystem::create("no-picture-too.plist")->isLoaded());
        EXPECT_FALSE(ParticleSystem::create("nowhere.plist")->isLoaded());
        // Later uses take what was read: the file is not read again.
        assets.write("good.plist", minimalDescription().integer("maxParticles", 99).xml());
        assets.write("broken.plist", minimalDescription().xml());
    }
    EXPECT_EQ(logs.count("ParticleSystem: [broken.plist] maxParticles"), 1u);
    // The missing picture once, though two descriptions need it.
    EXPECT_EQ(logs.count("ParticleSystem: [no-picture.plist] textureFileName: [gone.png] not found"), 1u);
    EXPECT_EQ(logs.count("[gone.png]"), 1u);
    EXPECT_EQ(logs.count("ParticleSystem: [nowhere.plist] not found"), 1u);
    // One line each for the bad value, the missing picture and the missing description; nine
    // failed loads would give twelve lines if nothing were remembered.
    EXPECT_EQ(logs.lines.size(), 3u);

    // The picture comes from the texture cache each time: one dropped from it is decoded again.
    engine::TextureCache::destroyInstance();
    // The description is still remembered, but its picture has to be fetched anew. Comparing with
    // the cache's entry shows that the system did not keep a pointer from before.
    auto again = ParticleSystem::create("good.plist");
    ASSERT_TRUE(again->isLoaded());
    EXPECT_EQ(again->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("spark.png"));
}

// Feeds the parser each beginning of the file, from no bytes at all up to the full length, in both
// forms. What a cut file gives is left open, as long as the parser returns.
TEST_F(ParticlesTest, CutShortFilesNeverCrash) {
    const std::string xml = minimalDescription().real("speed", 10).real("gravityy", -20).xml();
    const std::vector<uint8_t> files[] = {{xml.begin(), xml.end()}, toBinaryPlist(xml)};
    for (const auto& whole : files) {
        size_t loaded = 0;
        for (size_t n = 0; n <= whole.size(); ++n) {
            std::string problem;
            // Adds 1 for each length that parses. The parser is called directly here, so nothing
            // is read from disk.
            loaded += engine::parseParticleSettings({whole.begin(), whole.begin() + static_cast<long>(n)},
                                                    nullptr, &problem)
                          .has_value();
        }
        // More than one length may succeed: XML without its last line break is still complete.
        EXPECT_GE(loaded, 1u) << "the whole file loads";
    }
}

// --- Emission ----------------------------------------------------------------------------------

TEST_F(ParticlesTest, EmissionFollowsRateDurationAndTotal) {
    // rate = total / life particles a second, never more than total alive.
    const struct {
        const char* name;
        int total;
        float life, duration;
        // Traced for the first row at 60 frames a second: births fall on frames 6, 12 and so on to
        // 60, and each particle lives 30 frames. At frame 30 five are alive; from 36 on each birth
        // coincides with a death. The last one, born at 60, is still there at 89 and gone at 90.
        std::vector<std::pair<int, size_t>> countAtFrame; // frames run so far -> particles alive
        bool activeAtEnd;
    } cases[] = {
        // 10 a second for one second, each living half a second.
        {"limited", 5, 0.5f, 1.0f, {{5, 0}, {6, 1}, {30, 5}, {59, 5}, {60, 5}, {89, 1}, {90, 0}}, false},
        // 10 a second forever, each living two seconds: the pool fills and stays full.
        {"endless", 20, 2.0f, -1.0f, {{60, 10}, {120, 20}, {126, 20}, {600, 20}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = addToScene(
            ParticleSystem::createWithSettings(steadySettings(c.total, c.life, c.duration), nullptr));
        int done = 0;
        for (const auto& [frame, expected] : c.countAtFrame) {
            // The table counts frames from the start, so only the difference is run. The frames of
            // a row must not go down.
            frames(frame - done);
            done = frame;
            EXPECT_EQ(system->getParticleCount(), expected) << "after frame " << frame;
        }
        // A system with a limited duration switches itself off, while the endless one stays active
        // with its pool full.
        EXPECT_EQ(system->isActive(), c.activeAtEnd);
        EXPECT_EQ(director->getScheduler()->isUpdateScheduled(system), c.activeAtEnd)
            << "a finished system leaves the scheduler";
        system->removeFromParent();
    }
    // Lives longer than the pool allows: births that find it full are skipped.
    ParticleSettings s = steadySettings(3, 0.3f, -1.0f);
    // Lives now range from 0 to 0.6 seconds, while the rate stays at 3 / 0.3 = 10 a second. Long
    // lives would then add up to more than three particles at once.
    s.lifeVar = 0.3f;
    ParticleSystem* capped = addToScene(ParticleSystem::createWithSettings(s, nullptr));
    size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        // Looks at the peak over five seconds. Equality further down checks both that the pool
        // fills and that it never goes over.
        most = std::max(most, capped->getParticleCount());
    }
    EXPECT_EQ(most, 3u);
}

TEST_F(ParticlesTest, ALifespanOfNextToNothingStillRunsItsFrames) {
    // Thousands of billions of births due each frame, all but five finding the pool full.
    for (const double life : {1e-9, 1e-30}) {
        SCOPED_TRACE(life);
        assets.write("blink.plist", minimalDescription()
                                        .integer("maxParticles", 5)
                                        .real("particleLifespan", life)
                                        .real("duration", -1)
                                        .xml());
        ParticleSystem* system = addToScene(ParticleSystem::create("blink.plist"));
        ASSERT_TRUE(system->isLoaded());
        // The life is far shorter than a frame, yet particles born in a frame must still be there
        // at its end, to be drawn. They are aged, and so removed, from the next frame on.
        frames(3);
        EXPECT_EQ(system->getParticleCount(), 5u) << "each frame's five live until the next";
        system->removeFromParent();
    }
}

// At 20 a second a birth is due every third frame and a particle lives 60 frames. The frame counts
// below are chosen to land exactly on these beats.
TEST_F(ParticlesTest, StopLetsParticlesFinishAndResetEmitsAfresh) {
    ParticleSystem* system =
        addToScene(ParticleSystem::createWithSettings(steadySettings(20, 1.0f, -1.0f), nullptr));
    frames(30); // 20 a second: 10 alive
    ASSERT_EQ(system->getParticleCount(), 10u);
    system->stopSystem();
    // Births fell on frames 3 to 30, so the first death is due at frame 63. At frame 33 the count
    // can change only if a birth slips through after the stop.
    frames(3);
    EXPECT_EQ(system->getParticleCount(), 10u) << "no births, no deaths yet";
    // Reaches frame 90, which is 60 after the last birth at frame 30.
    frames(57);
    EXPECT_EQ(system->getParticleCount(), 0u) << "the last born lived its full second";
    // With the last particle gone there is nothing left to update, so the system takes itself off
    // the scheduler. The reset below has to put it back.
    EXPECT_FALSE(director->getScheduler()->isUpdateScheduled(system));

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_TRUE(director->getScheduler()->isUpdateScheduled(system));
    // One birth interval. Exactly one particle shows that no time left over from the first run was
    // carried into the second.
    frames(3);
    EXPECT_EQ(system->getParticleCount(), 1u);
    // A reset while particles live removes them and starts the beat again.
    frames(27);
    ASSERT_EQ(system->getParticleCount(), 10u);
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0u);
    // Without a fresh beat, time left from before the reset could bring this birth early or give
    // two.
    frames(3);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

TEST_F(ParticlesTest, ASystemOffTheStageWaitsAndAStoppedOneCostsNothing) {
    auto system = ParticleSystem::createWithSettings(steadySettings(20, 1.0f, -1.0f), nullptr);
    // The system exists but has no parent, so these 30 frames must pass it by.
    frames(30);
    EXPECT_EQ(system->getParticleCount(), 0u) << "not on the stage yet";
    scene->addChild(system);
    frames(30);
    // Ten is what 30 frames on the stage give. Twenty would mean that the time spent waiting was
    // made up for.
    EXPECT_EQ(system->getParticleCount(), 10u);
    system->stopSystem();
    // The last birth was just before the stop, so a full life of 60 frames empties the system.
    frames(60);
    EXPECT_FALSE(director->getScheduler()->isUpdateScheduled(system.get()));
    EXPECT_TRUE(director->getRenderQueue().empty());
}

// --- Motion --------------------------------------------------------------------------------------

// One particle, born after the first frame of a system that emits once a second.
ParticleSettings singleParticle(ParticleSettings::Mode mode) {
    // Raising the total to 60 with a life of 60 seconds makes the rate 1 a second. The first birth
    // comes at frame 60 and the second at 120, so tests that stop before then see one particle,
    // and it does not die on them.
    ParticleSettings s = steadySettings(1, 60.0f, -1.0f);
    s.life = 60.0f;
    s.totalParticles = 60; // rate 1 a second
    s.mode = mode;
    return s;
}

TEST_F(ParticlesTest, GravityAndRadiusMotionAtKnownTimes) {
    // Using the stage's own frame length keeps the expected sums in step with what the system is
    // given.
    const float dt = engine::testing::kFrame;
    const int n = 30; // frames after the particle's birth
    // Semi-implicit steps: v += a dt, then p += v dt.
    const double sumSteps = dt * dt * n * (n + 1) / 2.0;
    struct Case {
        const char* name;
        ParticleSettings settings;
        Vec2 expected;
        Vec2 born = {0, 0}; // where it starts, from the system
    };
    std::vector<Case> cases;
    {
        ParticleSettings s = singleParticle(ParticleSettings::Mode::Gravity);
        s.speed = 100;
        s.angle = 90; // straight up
        // After half a second this gives x = 10 * 0.129 = 1.29 and y = 50 - 200 * 0.129 = 24.17.
        s.gravity = {10, -200};
        cases.push_back(
            {"thrown up, falling",
             s,
             {static_cast<float>(10 * sumSteps), static_cast<float>(100 * dt * n - 200 * sumSteps)}});
    }
    {
        // Radial acceleration pushes along the line from the emission point.
        ParticleSettings s = singleParticle(ParticleSettings::Mode::Gravity);
        // The angle is 0, so the particle flies along x and the push acts along x too. Leaving out
        // the first step's push takes n * dt * dt off the sum: 30 + 120 * 435 / 3600 = 44.5.
        s.speed = 60;
        s.radialAccel = 120;
        // The first step starts at the emission point itself, where there is no direction yet.
        cases.push_back({"radial", s, {static_cast<float>(60 * dt * n + 120 * (sumSteps - n * dt * dt)), 0}});
    }
    // Radius mode as the plist format means it: a particle at angle a and radius r sits at
    // (-cos a, sin a) r from the emitter, so it is born on the left at angle 0 and a positive
    // rotatePerSecond (degrees a second) turns it clockwise, over the top.
    const float c45 = std::cos(std::numbers::pi_v<float> / 4);
    auto radius = [](float start, float end) {
        ParticleSettings s = singleParticle(ParticleSettings::Mode::Radius);
        s.startRadius = start; // maxRadius
        s.endRadius = end;     // minRadius
        s.life = 2.0f;
        // A total of 2 with a life of 2 keeps the rate at 1 a second, so these cases also see
        // their first birth at frame 60. The shorter life makes the radius change quickly enough
        // to measure.
        s.totalParticles = 2;
        s.rotatePerSecond = 90;
        s.yCoordFlipped = 1;
        return s;
    };
    // From radius 100 down to 0 in two seconds, a quarter turn a second: after half a second
    // an eighth of a turn at radius 75.
    cases.push_back({"radius, turning clockwise", radius(100, 0), {-75 * c45, 75 * c45}, {-100, 0}});
    // A minRadius of -1 keeps the start radius.
    cases.push_back({"radius kept", radius(100, -1), {-100 * c45, 100 * c45}, {-100, 0}});
    {
        // A radius that runs below 0 goes through the emitter and out on the other side: 400
        // points a second inwards, so half a second after its birth on the left it is 100 to
        // the right.
        ParticleSettings s = radius(100, -700);
        s.rotatePerSecond = 0;
        cases.push_back({"radius through the centre", s, {100, 0}, {-100, 0}});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = addToScene(ParticleSystem::createWithSettings(c.settings, nullptr));
        system->setPosition(200, 300);
        // Frames until the first birth, 60 for a rate of 1. Rounding keeps a rate that is slightly
        // off in float from costing a frame.
        const int birth = static_cast<int>(std::lround(60 / c.settings.emissionRate()));
        frames(birth);
        // The birth falls in the last of these frames, and the particle has not moved yet. This is
        // the moment to check where it starts.
        ASSERT_EQ(system->getParticleCount(), 1u);
        EXPECT_NEAR(system->getParticles()[0].pos.x, c.born.x, 1e-3) << "born at its place";
        EXPECT_NEAR(system->getParticles()[0].pos.y, c.born.y, 1e-3);
        frames(n);
        const Vec2 pos = system->getParticles()[0].pos;
        EXPECT_NEAR(pos.x, c.expected.x, 0.05);
        EXPECT_NEAR(pos.y, c.expected.y, 0.05);
        // Drawn where the system is: it has not moved since the birth.
        const auto commands = commandsOfLastFrame();
        ASSERT_EQ(commands.size(), 1u);
        // The particle's own position is relative to the system, so the drawn one must be that
        // plus (200, 300).
        const Vec2 centre = quadCentre(commands[0], 0);
        EXPECT_NEAR(centre.x, 200 + c.expected.x, 0.05);
        EXPECT_NEAR(centre.y, 300 + c.expected.y, 0.05);
        system->removeFromParent();
    }
}

// The bounds checked below are base value plus or minus variance, for example a speed of 50 and 20
// giving 30 to 70.
TEST_F(ParticlesTest, VariancesSpreadWithinBoundsAndASeedRepeatsThem) {
    ParticleSettings s = steadySettings(200, 1.0f, -1.0f);
    s.lifeVar = 0.5f;
    s.speed = 50;
    s.speedVar = 20;
    s.angleVar = 180;
    s.startSize = 10;
    s.startSizeVar = 4;
    // Keeps a particle at the size it was born with, so the sizes can be checked against 10 plus
    // or minus 4 at any age.
    s.endSize = ParticleSettings::kEndSizeEqualToStart;
    s.startColor = s.endColor = {0.5f, 0.5f, 0.5f, 1};
    s.startColorVar = {0.25f, 0, 0.5f, 0};
    auto run = [&] {
        // Seeded inside the function so that both runs start from the same point of the random
        // sequence. Seeding once outside would make the second run differ.
        engine::randomSource().seed(77);
        auto system = ParticleSystem::createWithSettings(s, nullptr);
        // Updates the system by hand, without stage or scheduler, so nothing else can draw random
        // numbers in between.
        for (int i = 0; i < 12; ++i)
            system->update(1.0f / 60); // 200 a second: 40 born
        return system;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a->getParticleCount(), 40u);
    float minSize = 1e9f, maxSize = 0;
    for (size_t i = 0; i < a->getParticleCount(); ++i) {
        const auto& p = a->getParticles()[i];
        const auto& q = b->getParticles()[i];
        EXPECT_EQ(p.pos, q.pos);
        EXPECT_EQ(p.timeToLive, q.timeToLive);
        // The shortest life is 1 - 0.5 = 0.5 seconds, and the oldest particles have used up at
        // most 12 / 60 = 0.2 of it.
        EXPECT_GE(p.timeToLive, 0.5f - 0.2f); // ages by up to 12 frames
        EXPECT_LE(p.timeToLive, 1.5f);
        // There is no gravity or acceleration, so the length of the direction is still the speed
        // at birth.
        const float speed = std::hypot(p.dir.x, p.dir.y);
        EXPECT_GE(speed, 30 - 1e-3);
        EXPECT_LE(speed, 70 + 1e-3);
        EXPECT_GE(p.color.r, 0.25f - 1e-6);
        EXPECT_LE(p.color.r, 0.75f + 1e-6);
        // Compared exactly: with a variance of 0 the random number must not leave a trace in the
        // value.
        EXPECT_EQ(p.color.g, 0.5f);
        minSize = std::min(minSize, p.size);
        maxSize = std::max(maxSize, p.size);
    }
    EXPECT_GE(minSize, 6.0f);
    EXPECT_LE(maxSize, 14.0f);
    // Guards against a variance that is ignored, which would pass the two bounds above.
    EXPECT_GT(maxSize - minSize, 4.0f) << "the sizes really spread";
}

// --- Drawing and position types ----------------------------------------------------------------

TEST_F(ParticlesTest, FreeParticlesStayWhereEmittedRelativeFollowTheParentGroupedTheSystem) {
    const struct {
        ParticleSettings::PositionType type;
        Vec2 afterSystemMoves, afterParentMoves;
    } cases[] = {
        {ParticleSettings::PositionType::Free, {100, 100}, {100, 100}},
        {ParticleSettings::PositionType::Relative, {100, 100}, {150, 100}},
        {ParticleSettings::PositionType::Grouped, {130, 100}, {180, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto parent = engine::Node::create();
        scene->addChild(parent);
        // The speed is 0, so a particle moves on screen only if something carries it. That leaves
        // the position type as the one difference between the cases.
        ParticleSettings s = singleParticle(ParticleSettings::Mode::Gravity);
        s.positionType = c.type;
        auto system = ParticleSystem::createWithSettings(s, nullptr);
        system->setPosition(100, 100);
        parent->addChild(system);
        frames(60);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Moves the system by 30 after the birth. A grouped particle goes with it to 130, the
        // other two stay at 100.
        system->setPosition(130, 100);
        frames(1);
        Vec2 centre = quadCentre(commandsOfLastFrame().at(0), 0);
        EXPECT_NEAR(centre.x, c.afterSystemMoves.x, 1e-3);
        EXPECT_NEAR(centre.y, c.afterSystemMoves.y, 1e-3);
        // Shifts the parent by 50. The relative particle goes from 100 to 150 and the grouped one
        // from 130 to 180, while the free one keeps its place in the world.
        parent->setPosition(50, 0);
        frames(1);
        centre = quadCentre(commandsOfLastFrame().at(0), 0);
        EXPECT_NEAR(centre.x, c.afterParentMoves.x, 1e-3);
        EXPECT_NEAR(centre.y, c.afterParentMoves.y, 1e-3);
        parent->removeFromParent();
    }
}

TEST_F(ParticlesTest, AllParticlesGoInOneDrawCallWithPremultipliedColours) {
    ParticleSettings s = steadySettings(50, 1.0f, -1.0f);
    // Premultiplied by the alpha of 0.5 this is (0.5, 0.25, 0, 0.5), or 128, 64, 0, 128 in bytes.
    s.startColor = s.endColor = {1.0f, 0.5f, 0.0f, 0.5f};
    s.blend = BlendFunc::additive();
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage("spark.png");
    ParticleSystem* system = addToScene(ParticleSystem::createWithSettings(s, texture));
    frames(30);
    ASSERT_EQ(system->getParticleCount(), 25u);
    auto commands = commandsOfLastFrame();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].quadCount, 25u);
    EXPECT_EQ(commands[0].texture, texture);
    EXPECT_EQ(commands[0].blend, (BlendFunc{blend::ONE, blend::ONE}));
    // Counted by the renderer, so it also covers splitting that would happen after the queue.
    EXPECT_EQ(director->getRenderer()->drawCalls(), 1u);
    const engine::Quad& q = director->getRenderQueue().quads()[commands[0].firstQuad];
    EXPECT_EQ(q.corners[0].color, (engine::Color4B{128, 64, 0, 128}));
    EXPECT_EQ(q.corners[3].x - q.corners[0].x, 4.0f) << "start size 4";

    // Opacity scales the colour channels along with alpha, since they are premultiplied; 128 of
    // 255 halves 128, 64, 0, 128. Fading alpha alone would leave additive particles at full
    // brightness.
    system->setOpacity(128);
    frames(1);
    const engine::Quad& faded =
        director->getRenderQueue().quads()[director->getRenderQueue().commands()[0].firstQuad];
    EXPECT_EQ(faded.corners[0].color, (engine::Color4B{64, 32, 0, 64}));
}

TEST_F(ParticlesTest, MirroringFlipsTheMotion) {
    // A particle flying up; a y scale of -1 on the system, or a y-down description, shows it
    // flying down.
    const struct {
        float scaleY;
        int yCoordFlipped;
        float dy; // sign of the drawn offset
    } cases[] = {{1, 0, 1}, {-1, 0, -1}, {1, -1, -1}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scaleY) + " " + std::to_string(c.yCoordFlipped));
        ParticleSettings s = singleParticle(ParticleSettings::Mode::Gravity);
        s.speed = 60;
        s.angle = 90;
        s.yCoordFlipped = c.yCoordFlipped;
        ParticleSystem* system = addToScene(ParticleSystem::createWithSettings(s, nullptr));
        system->setPosition(300, 500);
        system->setScaleY(c.scaleY);
        // 60 frames up to the birth and 30 of flight at 60 points a second, which makes an offset
        // of about 30.
        frames(60 + 30);
        const Vec2 centre = quadCentre(commandsOfLastFrame().at(0), 0);
        EXPECT_NEAR(centre.x, 300, 1e-3);
        // The particle's own y stays positive in all four cases. Mirroring happens on drawing, so
        // only the quad changes sides.
        EXPECT_NEAR(centre.y - 500, c.dy * system->getParticles()[0].pos.y, 1e-3);
        // Makes sure there is an offset to mirror; at 0 the comparison above would hold for either
        // sign.
        EXPECT_GT(system->getParticles()[0].pos.y, 25);
        system->removeFromParent();
    }
}

TEST_F(ParticlesTest, WhatTheGameSetsAfterLoading) {
    // A finish size of -1 stands for the start size, so the particles stay 20 wide before scaling.
    assets.write("trail.plist",
                 minimalDescription().real("startParticleSize", 20).real("finishParticleSize", -1).xml());
    ParticleSystem* system = addToScene(ParticleSystem::create("trail.plist"));
    // The description has no duration, which reads as 0 and would end the emission at once.
    system->setDuration(ParticleSettings::kDurationInfinity);
    system->setScale(0.3f);
    const Color4F white{1, 1, 1, 1};
    system->setStartColor(white);
    system->setStartColorVar(white);
    system->setEndColor(white);
    system->setEndColorVar(white);
    // Raised from the 10 of the description. With a life of 1 second the rate follows to 150 a
    // second, so the total must count when the rate is worked out, not just at loading.
    system->setTotalParticles(150);
    system->stopSystem();
    EXPECT_EQ(system->getTotalParticles(), 150);
    EXPECT_EQ(system->getStartColorVar(), white);
    EXPECT_FLOAT_EQ(system->getSettings().emissionRate(), 150.0f);
    // Stopped before its first frame, the system must stay empty however long the stage runs.
    frames(10);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    frames(2); // 150 a second: 5 in two frames
    EXPECT_EQ(system->getParticleCount(), 5u);
    const engine::Quad& q = director->getRenderQueue().quads()[0];
    // The system's scale applies to the quads when drawn: 20 * 0.3 = 6.
    EXPECT_NEAR(q.corners[3].x - q.corners[0].x, 20 * 0.3f, 1e-4) << "the scale shrinks the particles";
    // Going below the number alive removes the surplus at once, without waiting for a frame.
    system->setTotalParticles(3);
    EXPECT_EQ(system->getParticleCount(), 3u);
    // A negative total is taken as 0.
    system->setTotalParticles(-5);
    EXPECT_EQ(system->getTotalParticles(), 0);
}

} // namespace
