/*
 * Reads particle descriptions from property lists and finds the picture each one needs. The bytes
 * are parsed into ParticleSettings plus the text of an embedded picture; the texture then comes
 * from that text or, when it is empty, from a file beside the description. A failure yields an
 * empty result and a short text naming the cause. One entry point does this work on every call,
 * while the other remembers settings and failures per asset folder and file name for the life of
 * the process.
 */
#include "engine/particles/particle_loader.h"

#include <plist/plist.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/assets.h"
#include "engine/scene/texture_cache.h"

namespace engine {

namespace {

using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

// The real-valued keys, each with the field it fills.
struct RealKey {
    const char* key;
    // Returns the field's address, so that the table can reach nested members such as
    // sourcePosition.x, which a plain pointer to member cannot name.
    float* (*field)(ParticleSettings&);
};
#define SALON_FIELD(expr) [](ParticleSettings& s) { return &s.expr; }
// The spelling must match the files and is not regular: radialAcceleration goes with
// radialAccelVariance, and maxRadius fills startRadius while minRadius fills endRadius. A mistyped
// key would raise no error, since a missing key reads 0.
constexpr RealKey kRealKeys[] = {
    {"duration", SALON_FIELD(duration)},
    {"particleLifespan", SALON_FIELD(life)},
    {"particleLifespanVariance", SALON_FIELD(lifeVar)},
    {"angle", SALON_FIELD(angle)},
    {"angleVariance", SALON_FIELD(angleVar)},
    {"sourcePositionx", SALON_FIELD(sourcePosition.x)},
    {"sourcePositiony", SALON_FIELD(sourcePosition.y)},
    {"sourcePositionVariancex", SALON_FIELD(posVar.x)},
    {"sourcePositionVariancey", SALON_FIELD(posVar.y)},
    {"speed", SALON_FIELD(speed)},
    {"speedVariance", SALON_FIELD(speedVar)},
    {"gravityx", SALON_FIELD(gravity.x)},
    {"gravityy", SALON_FIELD(gravity.y)},
    {"radialAcceleration", SALON_FIELD(radialAccel)},
    {"radialAccelVariance", SALON_FIELD(radialAccelVar)},
    {"tangentialAcceleration", SALON_FIELD(tangentialAccel)},
    {"tangentialAccelVariance", SALON_FIELD(tangentialAccelVar)},
    {"maxRadius", SALON_FIELD(startRadius)},
    {"maxRadiusVariance", SALON_FIELD(startRadiusVar)},
    {"minRadius", SALON_FIELD(endRadius)},
    {"minRadiusVariance", SALON_FIELD(endRadiusVar)},
    {"rotatePerSecond", SALON_FIELD(rotatePerSecond)},
    {"rotatePerSecondVariance", SALON_FIELD(rotatePerSecondVar)},
    {"startParticleSize", SALON_FIELD(startSize)},
    {"startParticleSizeVariance", SALON_FIELD(startSizeVar)},
    {"finishParticleSize", SALON_FIELD(endSize)},
    {"finishParticleSizeVariance", SALON_FIELD(endSizeVar)},
    {"rotationStart", SALON_FIELD(startSpin)},
    {"rotationStartVariance", SALON_FIELD(startSpinVar)},
    {"rotationEnd", SALON_FIELD(endSpin)},
    {"rotationEndVariance", SALON_FIELD(endSpinVar)},
    {"startColorRed", SALON_FIELD(startColor.r)},
    {"startColorGreen", SALON_FIELD(startColor.g)},
    {"startColorBlue", SALON_FIELD(startColor.b)},
    {"startColorAlpha", SALON_FIELD(startColor.a)},
    {"startColorVarianceRed", SALON_FIELD(startColorVar.r)},
    {"startColorVarianceGreen", SALON_FIELD(startColorVar.g)},
    {"startColorVarianceBlue", SALON_FIELD(startColorVar.b)},
    {"startColorVarianceAlpha", SALON_FIELD(startColorVar.a)},
    {"finishColorRed", SALON_FIELD(endColor.r)},
    {"finishColorGreen", SALON_FIELD(endColor.g)},
    {"finishColorBlue", SALON_FIELD(endColor.b)},
    {"finishColorAlpha", SALON_FIELD(endColor.a)},
    {"finishColorVarianceRed", SALON_FIELD(endColorVar.r)},
    {"finishColorVarianceGreen", SALON_FIELD(endColorVar.g)},
    {"finishColorVarianceBlue", SALON_FIELD(endColorVar.b)},
    {"finishColorVarianceAlpha", SALON_FIELD(endColorVar.a)},
};
#undef SALON_FIELD

// Always returns false, so a bool reader can report and leave in one statement. The problem
// pointer may be null when the caller does not want the text.
bool fail(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
    return false;
}

std::string formatNumber(double v) {
    char text[48];
    // %g keeps six significant digits and drops trailing zeros, so 0.5 prints as 0.5 and 1000000
    // as 1e+06.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A string node's text, read by pointer and length: a binary plist (or an XML one with &#0;)
// can hold a NUL byte inside a string, which no file name or number has, so it is refused.
bool stringValue(plist_t node, const char* key, std::string* out, std::string* problem) {
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    // A null pointer becomes empty text, and the explicit length keeps a NUL inside the string
    // visible to the check below.
    out->assign(text ? text : "", text ? static_cast<size_t>(length) : 0);
    if (out->find('\0') != std::string::npos)
        return fail(problem, std::string(key) + ": the text holds a NUL byte");
    return true;
}

// A number under `key`. Sloppy files write integers for reals, booleans, or numbers in strings;
// a missing key, or one holding something else, reads 0. Only a number that is not finite
// fails.
bool readNumber(plist_t dict, const char* key, double* out, std::string* problem) {
    *out = 0.0;
    plist_t node = plist_dict_get_item(dict, key);
    if (!node) return true;
    switch (plist_get_node_type(node)) {
    case PLIST_REAL:
        plist_get_real_val(node, out);
        break;
    case PLIST_UINT: {
        uint64_t u = 0;
        // The value arrives unsigned: -5 comes as 2^64 - 5, and the cast to int64_t turns it back
        // into -5.
        plist_get_uint_val(node, &u);
        *out = static_cast<double>(static_cast<int64_t>(u)); // negative integers come back two's complement
        break;
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        *out = b ? 1.0 : 0.0;
        break;
    }
    case PLIST_STRING: {
        std::string text;
        if (!stringValue(node, key, &text, problem)) return false;
        char* end = nullptr;
        // Only the leading number counts: "12px" reads 12, while "abc" leaves end at the start of
        // the text and the result stays 0.
        const double v = std::strtod(text.c_str(), &end);
        if (end != text.c_str()) *out = v;
        break;
    }
    default:
        break;
    }
    // strtod accepts "nan" and "inf", so a string can bring in such a value as well as a real can.
    if (!std::isfinite(*out)) return fail(problem, std::string(key) + ": not a finite number");
    // Most values are narrowed to float afterwards, and that conversion is undefined beyond
    // float's range; 1e39 is refused here.
    if (std::fabs(*out) > std::numeric_limits<float>::max())
        return fail(problem, std::string(key) + ": out of range");
    return true;
}

// The text under `key`, or "" when there is none. Some tools store the picture as <data>; its
// bytes are kept as they are.
bool readString(plist_t dict, const char* key, std::string* out, std::string* problem) {
    out->clear();
    plist_t node = plist_dict_get_item(dict, key);
    if (!node) return true;
    if (plist_get_node_type(node) == PLIST_STRING) return stringValue(node, key, out, problem);
    if (plist_get_node_type(node) == PLIST_DATA) {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        if (bytes) out->assign(bytes, static_cast<size_t>(length));
    }
    // A node of any other type leaves the text empty and is no error, just like a missing key.
    return true;
}

// Accepts zero, one and the two consecutive runs of GL blend enums; 770 is 0x0302 and lies in the
// first run.
bool isBlendFactor(uint32_t v) {
    return v == blend::ZERO || v == blend::ONE || (v >= 0x0300 && v <= 0x0308) ||
           (v >= 0x8001 && v <= 0x8004);
}

// The fallback serves only a missing key. A key that is present but holds no number reads 0 and is
// then checked like a written 0.
bool readBlendFactor(plist_t dict, const char* key, uint32_t fallback, uint32_t* out, std::string* problem) {
    if (!plist_dict_get_item(dict, key)) {
        *out = fallback;
        return true;
    }
    double v = 0;
    // The value must also be whole: 770.5 differs from its floor and is refused instead of being
    // cut to 770.
    if (!readNumber(dict, key, &v, problem)) return false;
    // Range first: converting a double beyond uint32_t's range is undefined (2^32 + 770 came out
    // as 770).
    if (v < 0 || v > std::numeric_limits<uint32_t>::max() || v != std::floor(v) ||
        !isBlendFactor(static_cast<uint32_t>(v))) {
        return fail(problem, std::string(key) + ": " + formatNumber(v) + " is not a GL blend factor");
    }
    *out = static_cast<uint32_t>(v);
    return true;
}

// --- The embedded picture ------------------------------------------------------------------

std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text) {
    // Built once, on the first call. -1 marks characters outside the alphabet, and the uint8_t
    // casts keep a negative char from indexing before the array.
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
        return t;
    }();
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    size_t padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int8_t v = table[static_cast<uint8_t>(c)];
        if (v < 0 || padding > 0) return std::nullopt; // a stray character, or data after the padding
        // Each character adds six bits, so four of them make three bytes. "TWFu" has the values
        // 19, 22, 5 and 46, which pack into 77, 97 and 110, the bytes of "Man".
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover character carries six bits, too few for a byte. Missing padding is accepted,
    // because the tail is decoded by the count of leftover characters and not by the '=' signs.
    if (count == 1 || padding > 2) return std::nullopt;
    // Twelve bits hold one byte and four spare bits: "TQ" gives 19 * 64 + 16 = 1232, and 1232 >> 4
    // is 77, or 'M'.
    if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) {
        // Eighteen bits hold two bytes and two spare bits: "TWE" gives 79236, whose shifts by 10
        // and by 2 yield 77 and 97, or "Ma".
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return out;
}

std::optional<std::vector<uint8_t>> gunzip(const std::vector<uint8_t>& in) {
    constexpr size_t kLimit = 64u << 20; // a picture bigger than this is a broken (or hostile) file
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer; a bare zlib stream
    // is refused.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    std::vector<uint8_t> out;
    int rc = Z_OK;
    while (rc == Z_OK) {
        // Tested before each growth, so the output can pass the limit by up to one step. Leaving
        // here keeps rc at Z_OK, which the final test treats as a failure.
        if (out.size() >= kLimit) break;
        const size_t used = out.size();
        // The step is four times the input but at least 16384 bytes: 1000 bytes of input grow the
        // buffer by 16384, 10000 bytes by 40000.
        out.resize(used + std::max<size_t>(in.size() * 4, 16384));
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(out.size() - used);
        rc = inflate(&z, Z_NO_FLUSH);
        // Cuts the buffer back to the bytes really written, so that its size is the next write
        // offset and, at the end, the exact length of the result.
        out.resize(out.size() - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in > 0) rc = Z_OK; // only the output was full
    }
    inflateEnd(&z);
    // Only a complete stream counts. Truncated input ends the loop with Z_BUF_ERROR and no input
    // left, and damaged data with another error code.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

} // namespace

// Stops at the first bad value, and problem then names its key. imageData is written only on
// success and may be null.
std::optional<ParticleSettings> parseParticleSettings(const std::vector<uint8_t>& bytes,
                                                      std::string* imageData, std::string* problem) {
    // plist_from_memory takes a 32-bit length, so a larger size would be cut by the cast below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        fail(problem, "not a property list (empty or too big)");
        return std::nullopt;
    }
    plist_t raw = nullptr;
    // The return value is not needed: raw stays null when nothing could be parsed. PlistPtr then
    // frees the whole tree on each return path; the nodes read from it belong to the tree and are
    // not freed singly.
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &raw);
    PlistPtr root(raw, plist_free);
    if (!root) {
        fail(problem, "not a property list (broken XML or binary plist)");
        return std::nullopt;
    }
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        fail(problem, "not a particle description (the property list is no dictionary)");
        return std::nullopt;
    }
    plist_t dict = root.get();

    ParticleSettings s;
    for (const RealKey& k : kRealKeys) {
        double v = 0;
        if (!readNumber(dict, k.key, &v, problem)) return std::nullopt;
        *k.field(s) = static_cast<float>(v);
    }

    double v = 0;
    if (!readNumber(dict, "maxParticles", &v, problem)) return std::nullopt;
    // A missing maxParticles reads 0 and is refused here, so the key is in effect required.
    if (v < 1) {
        fail(problem, "maxParticles: must be more than 0 (it is " + formatNumber(v) + ")");
        return std::nullopt;
    }
    if (v > kMaxParticles) {
        fail(problem,
             "maxParticles: more than " + std::to_string(kMaxParticles) + " (it is " + formatNumber(v) + ")");
        return std::nullopt;
    }
    // A fraction is cut off, so 1.9 gives 1; the check against 1 above keeps the result from
    // becoming 0.
    s.totalParticles = static_cast<int>(v);
    // Tests the stored float, so a positive number too small for float, such as 1e-60, has become
    // 0 and is refused too. A missing lifespan also ends here.
    if (s.life <= 0) {
        fail(problem, "particleLifespan: must be more than 0 (it is " + formatNumber(s.life) + ")");
        return std::nullopt;
    }

    if (!readNumber(dict, "emitterType", &v, problem)) return std::nullopt;
    // Exact comparison is fine because small whole numbers are exact in a double. A missing key
    // reads 0 and selects gravity mode.
    if (v != 0 && v != 1) {
        fail(problem, "emitterType: must be 0 (gravity) or 1 (radius), not " + formatNumber(v));
        return std::nullopt;
    }
    s.mode = v == 1 ? ParticleSettings::Mode::Radius : ParticleSettings::Mode::Gravity;

    if (!readNumber(dict, "positionType", &v, problem)) return std::nullopt;
    if (v != 0 && v != 1 && v != 2) {
        fail(problem, "positionType: must be 0 (free), 1 (relative) or 2 (grouped), not " + formatNumber(v));
        return std::nullopt;
    }
    // The number is cast directly, so the enumerators of PositionType must keep the values 0, 1
    // and 2 that the message above describes.
    s.positionType = static_cast<ParticleSettings::PositionType>(static_cast<int>(v));

    if (!readNumber(dict, "rotationIsDir", &v, problem)) return std::nullopt;
    s.rotationIsDir = v != 0;
    if (!readNumber(dict, "yCoordFlipped", &v, problem)) return std::nullopt;
    // Only the sign is kept, so -3 becomes -1 and a missing key gives 0.
    s.yCoordFlipped = v < 0 ? -1 : (v > 0 ? 1 : 0);

    if (!readBlendFactor(dict, "blendFuncSource", blend::SRC_ALPHA, &s.blend.src, problem) ||
        !readBlendFactor(dict, "blendFuncDestination", blend::ONE_MINUS_SRC_ALPHA, &s.blend.dst, problem)) {
        return std::nullopt;
    }

    std::string image;
    if (!readString(dict, "textureFileName", &s.textureFileName, problem) ||
        !readString(dict, "textureImageData", &image, problem)) {
        return std::nullopt;
    }
    if (imageData) *imageData = std::move(image);
    return s;
}

// An embedded picture takes precedence, and if it is broken the named file is not tried. Returns a
// plain pointer that the callers in this file wrap in a RefPtr at once; on failure it returns null
// and fills problem.
Texture* loadParticleTexture(const std::string& descriptionFile, const ParticleSettings& settings,
                             const std::string& imageData, std::string* problem) {
    TextureCache* cache = TextureCache::getInstance();
    if (!imageData.empty()) {
        // The suffix gives the embedded picture a cache key of its own, apart from the
        // description's file name. A hit saves decoding the text again.
        const std::string key = descriptionFile + "#textureImageData";
        if (Texture* cached = cache->getTextureForKey(key)) return cached;
        // Base64 text, unless the plist stored the bytes themselves as <data>.
        std::optional<std::vector<uint8_t>> bytes = decodeBase64(imageData);
        // Raw picture bytes normally fail the Base64 decoder: a PNG starts with 0x89, which is
        // outside the alphabet. They are then used unchanged.
        if (!bytes) bytes = std::vector<uint8_t>(imageData.begin(), imageData.end());
        // 0x1F 0x8B is the gzip signature. In Base64 such data typically begins "H4sI", whose
        // values 7, 56, 44 and 8 decode to 1F 8B 08. Anything else goes to the picture decoder as
        // it is.
        if (bytes->size() >= 2 && (*bytes)[0] == 0x1F && (*bytes)[1] == 0x8B) {
            bytes = gunzip(*bytes);
            if (!bytes) {
                fail(problem, "textureImageData: the gzip-compressed picture is broken");
                return nullptr;
            }
        }
        Texture* texture = cache->addImageFromMemory(*bytes, key, PictureFormats::PngOrTiff);
        if (!texture) fail(problem, "textureImageData: not a picture that decodes (PNG or TIFF expected)");
        return texture;
    }
    if (settings.textureFileName.empty()) {
        fail(problem, "textureFileName: no picture (neither textureImageData nor textureFileName is given)");
        return nullptr;
    }
    // A picture named in a description lies next to it.
    const std::string name = (std::filesystem::path(descriptionFile).parent_path() / settings.textureFileName)
                                 .lexically_normal()
                                 .string();
    // Checked after joining and normalizing: "fx/a.plist" with "../img/b.png" becomes "img/b.png",
    // while "../../b.png" becomes "../b.png", which still points above the folder. Normalizing
    // also gives different spellings of one path the same cache key.
    if (!resolveAssetPath(name)) {
        fail(problem,
             "textureFileName: [" + settings.textureFileName + "] refused: the name leaves the asset folder");
        return nullptr;
    }
    // A cached placeholder does not count as a hit; the file is read again, so a missing picture
    // is reported instead of passing as a texture.
    if (Texture* cached = cache->getTextureForKey(name); cached && !cached->isPlaceholder()) return cached;
    // Decoded here rather than by addImage, so that a failure makes one log line, not two.
    std::optional<std::vector<uint8_t>> bytes = readAsset(name);
    if (!bytes) {
        fail(problem, "textureFileName: [" + name + "] not found");
        return nullptr;
    }
    Texture* texture = cache->addImageFromMemory(*bytes, name);
    if (!texture || texture->isPlaceholder()) {
        fail(problem, "textureFileName: [" + name + "] is not a picture that decodes");
        return nullptr;
    }
    return texture;
}

namespace {

// The settings of `file` with its embedded picture's text; nothing when it cannot be had.
std::optional<ParticleSettings> readParticleSettings(const std::string& file, std::string* imageData,
                                                     std::string* problem) {
    // The name is checked before any read, so a refused name and a missing file give different
    // messages.
    if (!resolveAssetPath(file)) {
        fail(problem, "refused: the name leaves the asset folder");
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = readAsset(file);
    if (!bytes) {
        fail(problem, "not found");
        return std::nullopt;
    }
    return parseParticleSettings(*bytes, imageData, problem);
}

} // namespace

// Keeps no settings between calls: the file is read and parsed each time, and only the texture may
// come from the cache. Both the settings and the texture must succeed, or nothing is returned.
std::optional<ParticleDescription> loadParticleDescription(const std::string& file, std::string* problem) {
    std::string imageData;
    std::optional<ParticleSettings> settings = readParticleSettings(file, &imageData, problem);
    if (!settings) return std::nullopt;
    Texture* texture = loadParticleTexture(file, *settings, imageData, problem);
    if (!texture) return std::nullopt;
    return ParticleDescription{std::move(*settings), RefPtr<Texture>(texture)};
}

// Parses each description once and remembers the outcome, failures included, so a broken file is
// not read again on every request. newProblem must not be null; it is true only when the failure
// should be reported now, while problem receives the stored text on every failing call.
std::optional<ParticleDescription> sharedParticleDescription(const std::string& file, std::string* problem,
                                                             bool* newProblem) {
    struct Entry {
        // Empty once the description has failed, whether in reading or in finding its picture.
        std::optional<ParticleSettings> settings;
        std::string imageData;
        std::string problem; // "" while the description is usable
    };
    // By asset folder and name, so that another folder (a test's, a checked pack) reads its own.
    static std::unordered_map<std::string, Entry> entries;
    *newProblem = false;
    // The newline keeps the two parts apart: folder "a" with "bc" and folder "ab" with "c" would
    // otherwise share a key.
    const std::string key = getAssetRoot() + '\n' + file;
    auto it = entries.find(key);
    if (it == entries.end()) {
        Entry e;
        e.settings = readParticleSettings(file, &e.imageData, &e.problem);
        it = entries.emplace(key, std::move(e)).first;
        *newProblem = !it->second.settings;
    }
    Entry& e = it->second;
    if (e.settings && e.problem.empty()) {
        // The texture is requested on every call and not stored in the entry, which is why the
        // entry keeps the embedded text. Failures that name a picture file start with
        // "textureFileName: [" and are reported once per folder and text; other picture failures
        // belong to this description alone and are always reported.
        if (Texture* texture = loadParticleTexture(file, *e.settings, e.imageData, &e.problem))
            return ParticleDescription{*e.settings, RefPtr<Texture>(texture)};
        // A picture file that several descriptions name is reported with the first of them.
        static std::unordered_set<std::string> pictureProblems;
        *newProblem = e.problem.rfind("textureFileName: [", 0) != 0 ||
                      pictureProblems.insert(getAssetRoot() + '\n' + e.problem).second;
        // Makes the failure permanent: later calls skip the block above and return the stored
        // problem with newProblem false. The embedded text is no longer needed and is freed.
        e.settings.reset();
        e.imageData.clear();
    }
    if (problem) *problem = e.problem;
    return std::nullopt;
}

} // namespace engine
