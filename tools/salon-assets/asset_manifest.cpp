/*
 * Turns the JSON text of the asset manifest into an AssetManifest, or into one message saying
 * where and why it was refused. Loading a file reads it whole and hands the text to the parser,
 * which runs readManifest inside a try block. The helpers below report a fault by throwing, so
 * reading stops at the first one and no half-filled manifest gets out. The lists of pictures,
 * sounds and particles are read before the families and particle textures are checked, because
 * those refer to pictures by name.
 */
#include "tools/salon-assets/asset_manifest.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace salon_assets {

namespace {

using nlohmann::json;

// Not derived from std::exception, so it needs its own handler; parseAssetManifest has one.
struct ManifestError {
    std::string what;
};

// The result refers into `object`, so it is valid no longer than the JSON document itself.
const json& member(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw ManifestError{where + ": no \"" + key + "\""};
    return *it;
}

std::string text(const json& value, const std::string& where) {
    // The type test must come first: get_ref throws its own error on a value that is not a string,
    // and the message below would be lost.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        throw ManifestError{where + ": expected a file name, found " + value.dump()};
    }
    return value.get<std::string>();
}

// A touch target's smallest frame: [width, height] in whole points above 0.
AssetManifest::Target target(const json& value, const std::string& where) {
    // [88, 44] passes; [88, 0], [88] and [44.5, 44] do not. The size is tested before the elements
    // are read.
    const bool ok = value.is_array() && value.size() == 2 &&
                    std::all_of(value.begin(), value.end(),
                                [](const json& v) { return v.is_number_integer() && v.get<int64_t>() > 0; });
    if (!ok)
        throw ManifestError{where + ": expected [width, height] in points above 0, found " + value.dump()};
    return {value[0].get<int>(), value[1].get<int>()};
}

// Calls `each(entry, where)` for every object of the list `key`.
template <typename Each> void forEachEntry(const json& root, const char* key, Each each) {
    const json& list = member(root, key, "manifest");
    if (!list.is_array()) throw ManifestError{std::string(key) + ": expected a list"};
    for (size_t i = 0; i < list.size(); ++i) {
        // The third picture gives "pictures[2]", and a fault in its name is then reported at
        // "pictures[2].name".
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) throw ManifestError{where + ": expected an object"};
        each(list[i], where);
    }
}

AssetManifest readManifest(const json& root) {
    if (!root.is_object()) throw ManifestError{"expected an object at the top"};
    if (root.value("format", 0) != 1) throw ManifestError{"format: expected 1"};

    AssetManifest m;
    // One set serves all three lists, so a sound may not repeat the name of a picture either.
    std::set<std::string> names;
    auto add = [&](const json& entry, const std::string& where) {
        std::string name = text(member(entry, "name", where), where + ".name");
        if (!names.insert(name).second) throw ManifestError{where + ": \"" + name + "\" is listed twice"};
        return name;
    };
    forEachEntry(root, "pictures", [&](const json& e, const std::string& w) {
        m.pictures.push_back(add(e, w));
        if (e.contains("target")) m.targets[m.pictures.back()] = target(e["target"], w + ".target");
    });
    forEachEntry(root, "sounds", [&](const json& e, const std::string& w) { m.sounds.push_back(add(e, w)); });
    forEachEntry(root, "particles", [&](const json& e, const std::string& w) {
        AssetManifest::Particle p{add(e, w), {}};
        // An empty string here is refused by text(), so an empty `texture` can only mean that the
        // key was absent.
        if (e.contains("texture")) p.texture = text(e["texture"], w + ".texture");
        m.particles.push_back(std::move(p));
    });

    const std::set<std::string> pictures(m.pictures.begin(), m.pictures.end());
    const json& families = member(root, "families", "manifest");
    if (!families.is_object()) throw ManifestError{"families: expected an object"};
    for (const auto& [family, members] : families.items()) {
        const std::string where = "families." + family;
        if (!members.is_array()) throw ManifestError{where + ": expected a list of pictures"};
        // Made before the members are read, so a family with an empty list still gets an entry.
        auto& list = m.families[family];
        for (const json& name : members) {
            list.push_back(text(name, where));
            if (!pictures.count(list.back())) {
                throw ManifestError{where + ": \"" + list.back() + "\" is not one of the pictures"};
            }
        }
    }
    for (const auto& p : m.particles) {
        if (!p.texture.empty() && !pictures.count(p.texture)) {
            throw ManifestError{"particles: the texture \"" + p.texture + "\" of \"" + p.name +
                                "\" is not one of the pictures"};
        }
    }
    return m;
}

} // namespace

std::string defaultManifestPath() {
    return SALON_ASSET_MANIFEST;
}

std::optional<AssetManifest> parseAssetManifest(const std::string& text, std::string* error) {
    try {
        // The parsed document lives until readManifest returns, and the manifest holds copies of
        // its strings.
        return readManifest(json::parse(text));
    } catch (const json::exception& e) {
        // Covers wrong types as well as bad syntax: "format": "1" makes value() throw here.
        if (error) *error = e.what();
    } catch (const ManifestError& e) {
        if (error) *error = e.what;
    }
    return std::nullopt;
}

std::optional<AssetManifest> loadAssetManifest(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // Collected apart from `error`, which may be null, so that the path can be put in front.
    std::string why;
    auto manifest = parseAssetManifest(content.str(), &why);
    if (!manifest && error) *error = path + ": " + why;
    return manifest;
}

} // namespace salon_assets
