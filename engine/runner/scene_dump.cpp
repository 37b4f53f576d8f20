/*
 * Flattens the node tree into a list in drawing order, then writes it as JSON together with
 * texture memory totals. dumpScene() picks the root, collect() lists what lies under it, a stable
 * sort applies the global z-order, and only then are parent indices given out. Everything is read
 * through const references and sorted in copies, so a dump leaves the scene's own child order
 * alone.
 */
#include "engine/runner/scene_dump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/platform/decimal.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// The part after the last "::" outside template brackets: "a::b::C<d::E>" -> "C<d::E>".
std::string withoutNamespace(const std::string& name) {
    int depth = 0;
    size_t start = 0;
    // Stopping one short keeps name[i + 1] inside the string. For "a::b::C<d::E>" `start` becomes
    // 3, then 6; the "::" after d is met at depth 1 and ignored.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

const Layer* sceneLayer(const Scene& scene) {
    // Looks at direct children only; a layer nested deeper is not found.
    for (const Node* child : scene.getChildren()) {
        if (auto* layer = dynamic_cast<const Layer*>(child)) return layer;
    }
    return nullptr;
}

struct Entry {
    const Node* node;
    int depth;
    const Node* parent; // null for the layer's children
};

// The children in drawing order (local z-order, then order of arrival), as Node::visit sorts them.
std::vector<const Node*> sortedChildren(const Node& node) {
    // A copy of the list is sorted, and stable_sort leaves full ties in the order of the child
    // list.
    std::vector<const Node*> kids(node.getChildren().begin(), node.getChildren().end());
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return kids;
}

// Children with a negative z-order, the node itself, then the others: Node::visit's order.
void collect(const Node& node, int depth, const Node* parent, std::vector<Entry>& out) {
    const auto kids = sortedChildren(node);
    // `i` carries over between the loops. As the children are sorted, the first one with a z-order
    // of 0 or more ends the first loop: with z-orders -1, 0 and 2, the subtree of -1 comes first,
    // then the node, then those of 0 and 2.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        collect(*kids[i], depth + 1, &node, out);
    out.push_back({&node, depth, parent});
    for (; i < kids.size(); ++i)
        collect(*kids[i], depth + 1, &node, out);
}

double rounded(float v) {
    // 1.23456 becomes 1.235. A tiny negative such as -0.0004 rounds to -0.0, which compares equal
    // to 0.0 and is replaced on the next line.
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // no "-0.0"
}

Json rectJson(const Rect& r) {
    return Json::array(
        {rounded(r.origin.x), rounded(r.origin.y), rounded(r.size.width), rounded(r.size.height)});
}

Json nodeJson(const Entry& e, int parentIndex) {
    const Node& n = *e.node;
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the output.
    Json j;
    j["type"] = n.engineTypeName();
    if (auto* sprite = dynamic_cast<const Sprite*>(&n)) j["picture"] = sprite->getPictureName();
    j["x"] = decimalDouble(n.getPositionX());
    j["y"] = decimalDouble(n.getPositionY());
    j["anchor"] = Json::array({decimalDouble(n.getAnchorPoint().x), decimalDouble(n.getAnchorPoint().y)});
    j["sx"] = decimalDouble(n.getScaleX());
    j["sy"] = decimalDouble(n.getScaleY());
    j["rot"] = Json::array({decimalDouble(n.getRotationSkewX()), decimalDouble(n.getRotationSkewY())});
    j["opacity"] = n.getOpacity();
    j["visible"] = n.isVisible();
    j["z"] = n.getLocalZOrder();
    j["gz"] = decimalDouble(n.getGlobalZOrder());
    j["tag"] = n.getTag();
    j["actions"] = n.getNumberOfRunningActions();
    j["box"] = rectJson(n.getBoundingBox());
    const Size size = n.getContentSize();
    j["screen"] = rectJson(n.getNodeToWorldTransform().apply(Rect{0, 0, size.width, size.height}));
    j["depth"] = e.depth;
    j["parent"] = parentIndex;
    return j;
}

// The pictures of the cache that `node` and everything under it show, each once.
void collectPictures(const Node& node, const TextureCache& cache, std::unordered_set<const Texture*>& out) {
    const Texture* texture = nullptr;
    if (auto* sprite = dynamic_cast<const Sprite*>(&node))
        texture = sprite->getTexture();
    else if (auto* particles = dynamic_cast<const ParticleSystem*>(&node))
        texture = particles->getTexture();
    // Textures the cache does not hold, and nodes without one, are left out. The set makes a
    // texture shared by several nodes count once.
    if (texture && cache.holds(texture)) out.insert(texture);
    for (const Node* child : node.getChildren())
        collectPictures(*child, cache, out);
}

Json texturesJson(const Scene* scene) {
    const TextureCache& cache = *TextureCache::getInstance();
    std::unordered_set<const Texture*> shown;
    // Walks from the scene rather than its layer, so pictures outside the layer count too, and so
    // do those of invisible nodes.
    if (scene) collectPictures(*scene, cache, shown);
    size_t screenBytes = 0;
    for (const Texture* t : shown)
        screenBytes += t->byteSize();
    // These totals cover the whole cache, while screen_bytes covers just what the scene uses. Two
    // sprites sharing one 100 x 50 texture add 20000 bytes to it, not 40000.
    const TextureCache::Usage usage = cache.usage();
    Json j;
    j["count"] = usage.count;
    j["cpu_bytes"] = usage.cpuBytes;
    j["gpu_bytes"] = usage.gpuBytes;
    j["screen_bytes"] = screenBytes;
    return j;
}

} // namespace

std::string nodeClassName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed string, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // When demangling fails, the raw type name is used, so the result is still a name.
    return withoutNamespace(status == 0 && demangled ? demangled.get() : mangled);
}

std::string sceneTraceName(const Scene* scene) {
    if (!scene) return {};
    const Layer* layer = sceneLayer(*scene);
    // The cast gives both branches the type Node; typeid then looks up the dynamic class through
    // the reference.
    return nodeClassName(layer ? static_cast<const Node&>(*layer) : *scene);
}

std::string dumpScene(const Scene* scene) {
    Json dump;
    dump["scene"] = scene ? Json(sceneTraceName(scene)) : Json(nullptr);
    std::vector<Entry> entries;
    if (scene) {
        const Layer* layer = sceneLayer(*scene);
        const Node& root = layer ? static_cast<const Node&>(*layer) : *scene;
        // The root itself is not listed. Its children start at depth 0 with a null parent, which
        // becomes -1 below.
        for (const Node* child : sortedChildren(root))
            collect(*child, 0, nullptr, entries);
    }
    // The renderer sorts the frame's commands by global z-order, keeping tree order within one.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    // Indices are taken after the sort, in a pass of their own, because a parent can come later
    // than its child: one with z-order -1 is listed before the node that owns it. at() finds each
    // parent, since collect() adds every node it descends from.
    std::unordered_map<const Node*, int> index;
    for (size_t i = 0; i < entries.size(); ++i)
        index[entries[i].node] = static_cast<int>(i);
    Json nodes = Json::array();
    for (const Entry& e : entries)
        nodes.push_back(nodeJson(e, e.parent ? index.at(e.parent) : -1));
    dump["nodes"] = std::move(nodes);
    // Written without a scene too; "nodes" is then an empty array and screen_bytes is 0.
    dump["textures"] = texturesJson(scene);
    // An indent of -1 keeps the output on one line. Bytes that are not valid UTF-8 are replaced,
    // where the default handler would throw.
    return dump.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace engine
