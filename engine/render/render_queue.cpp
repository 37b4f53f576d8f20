#include "engine/render/render_queue.h"

#include <algorithm>

namespace engine {

Quad* RenderQueue::addQuads(float globalZ, Texture* texture, ProgramState* program, BlendFunc blend,
                            uint32_t count) {
    DrawCommand cmd;
    cmd.globalZ = globalZ;
    cmd.texture = texture;
    cmd.programState = program;
    cmd.blend = blend;
    cmd.firstQuad = static_cast<uint32_t>(quads_.size());
    cmd.quadCount = count;
    commands_.push_back(cmd);
    quads_.resize(quads_.size() + count);
    return quads_.data() + cmd.firstQuad;
}

void RenderQueue::sortByGlobalZ() {
    bool sorted =
        std::is_sorted(commands_.begin(), commands_.end(),
                       [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
    if (!sorted) {
        std::stable_sort(commands_.begin(), commands_.end(),
                         [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
    }
}

void RenderQueue::clear() {
    commands_.clear();
    quads_.clear();
}

} // namespace engine
