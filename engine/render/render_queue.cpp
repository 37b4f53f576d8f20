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

bool Quad::empty() const {
    const auto flat = [this](int a, int b, int c) {
        const Vertex &p = corners[a], &q = corners[b], &r = corners[c];
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x) == 0.0f;
    };
    return flat(0, 1, 2) && flat(2, 1, 3);
}

bool RenderQueue::drawsNothing(const DrawCommand& command) const {
    for (uint32_t q = 0; q < command.quadCount; ++q) {
        if (!quads_[command.firstQuad + q].empty()) return false;
    }
    return true;
}

size_t RenderQueue::batchEnd(size_t begin, const DrawCommand** lead) const {
    *lead = nullptr;
    size_t i = begin;
    for (; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (drawsNothing(c)) continue;
        if (!*lead) {
            *lead = &c;
        } else if (c.texture != (*lead)->texture || c.programState != (*lead)->programState ||
                   !(c.blend == (*lead)->blend)) {
            break;
        }
    }
    return i;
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
