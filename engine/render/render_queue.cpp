/*
 * Collects quads and draw commands in two flat arrays, sorts the commands by global z and merges
 * them into batches. Commands refer to their quads by index, so sorting leaves the quads where
 * they were appended. Queues are filled, then sorted, then batched; batches point into the command
 * array, so adding, sorting or clearing afterwards makes them stale.
 */
#include "engine/render/render_queue.h"

#include "engine/render/program_state.h"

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
    // Growing may move the array, so a pointer from an earlier call must not be used after this.
    quads_.resize(quads_.size() + count);
    return quads_.data() + cmd.firstQuad;
}

bool Quad::empty() const {
    const auto flat = [this](int a, int b, int c) {
        const Vertex &p = corners[a], &q = corners[b], &r = corners[c];
        // Twice the triangle's signed area: (0,0), (10,0), (0,10) give 10 * 10 - 0 * 0 = 100, and
        // corners on one line give 0. The test is exact, so a thin sliver still counts as drawn.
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

namespace {

// How many batches back a command looks for one of its own state: enough for a screen whose
// pictures lie on a few atlas pages, and a bound on the work for a queue of many states.
constexpr size_t kLookBack = 32;

bool sameState(const DrawCommand& a, const DrawCommand& b) {
    return a.texture == b.texture && a.programState == b.programState && a.blend == b.blend;
}

// A node's own vertex shader may put its corners anywhere: it is taken to cover everything.
bool placedByItsShader(const DrawCommand& c) {
    const Program* program = c.programState ? c.programState->getProgram() : nullptr;
    return program && program->vertexSource() != standardVertexShader();
}

// Large enough to cover any pass, yet a side of 2e30 stays well within float range.
constexpr float kFar = 1e30f;

} // namespace

// Needs at least one quad to start from; makeBatches calls it only after drawsNothing has ruled
// out empty commands.
Rect RenderQueue::boundsOf(const DrawCommand& command) const {
    const Vertex& start = quads_[command.firstQuad].corners[0];
    float x0 = start.x, x1 = start.x, y0 = start.y, y1 = start.y;
    for (uint32_t q = 0; q < command.quadCount; ++q) {
        for (const Vertex& v : quads_[command.firstQuad + q].corners) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Batch::overlaps(const Rect& box) const {
    // The common bounds reject cheaply. They also span gaps, as between pictures in opposite
    // corners, so the single boxes decide.
    if (!bounds.intersectsRect(box)) return false;
    for (const Rect& r : boxes) {
        if (r.intersectsRect(box)) return true;
    }
    return false;
}

void RenderQueue::makeBatches(std::vector<Batch>& out, Size area) const {
    out.clear();
    const bool culling = area.width > 0 && area.height > 0;
    const Rect visible{0, 0, area.width, area.height};
    for (uint32_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (drawsNothing(c)) continue;
        const Rect box = placedByItsShader(c) ? Rect{-kFar, -kFar, 2 * kFar, 2 * kFar} : boundsOf(c);
        if (culling && !box.intersectsRect(visible)) continue;
        // Back through the batches drawn before it, as long as nothing of them lies under it.
        Batch* home = nullptr;
        for (size_t b = out.size(), looked = 0; b-- > 0 && looked < kLookBack; ++looked) {
            // State is tested before overlap because a joining command is drawn after the batch's
            // own commands and may lie over them. Only batches it skips must be clear of it: with
            // states A, B, A the third command joins the first unless it overlaps B.
            if (sameState(*out[b].lead, c)) {
                home = &out[b];
                break;
            }
            if (out[b].overlaps(box)) break;
        }
        if (!home) {
            home = &out.emplace_back();
            home->lead = &c;
            home->bounds = box;
        } else {
            home->bounds = home->bounds.unionWithRect(box);
        }
        home->commands.push_back(i);
        home->boxes.push_back(box);
        home->quads += c.quadCount;
    }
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
    // Clearing a vector keeps its capacity, so a reused queue need not allocate again.
    commands_.clear();
    quads_.clear();
}

} // namespace engine
