// RenderQueue: what one pass over a node tree wants drawn, in tree order.
//
// Nodes append quads during Node::visit; a renderer then draws the commands sorted by global
// z-order (stable, so tree order decides within one global z), in as few draw calls as give the
// same picture (makeBatches).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/rect.h"
#include "engine/render/blend_func.h"

namespace engine {

class Texture;
class ProgramState;

/// One corner of a quad: position in design points, texture coordinate (0..1, v = 0 at the
/// top row of the picture), colour premultiplied by its alpha.
struct Vertex {
    float x, y;
    float u, v;
    Color4B color;
};

/// Corners in the order bottom-left, bottom-right, top-left, top-right (two triangles 0-1-2, 2-1-3).
struct Quad {
    Vertex corners[4];
    /// Whether both triangles have no area (a node at scale 0, or squeezed flat).
    bool empty() const;
};

struct DrawCommand {
    float globalZ = 0.0f;
    /// nullptr draws solid colour (the vertex colour).
    Texture* texture = nullptr;
    /// nullptr uses the standard sprite program.
    ProgramState* programState = nullptr;
    BlendFunc blend;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

/// One draw call's worth of commands: they share texture, program state and blend function.
struct Batch {
    const DrawCommand* lead = nullptr; // the first of them: the state to draw with
    std::vector<uint32_t> commands;    // indices into RenderQueue::commands(), in drawing order
    std::vector<Rect> boxes;           // where each command's quads lie, in the pass's points
    Rect bounds;                       // all of them
    uint32_t quads = 0;

    /// Whether anything of the batch lies under `box`.
    bool overlaps(const Rect& box) const;
};

class RenderQueue {
public:
    /// Appends a command for `count` new quads and returns them for the caller to fill.
    Quad* addQuads(float globalZ, Texture* texture, ProgramState* program, BlendFunc blend, uint32_t count);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    /// The commands grouped into draw calls, in drawing order, so that drawing the batches one
    /// after the other gives the picture that drawing the commands one by one gives: a command
    /// joins the latest earlier batch of its texture, program state and blend function when no
    /// command of the batches after that one overlaps it, and starts a batch of its own otherwise.
    /// Commands that draw nothing are left out: no quads, quads of no area (nodes at scale 0),
    /// or, given the pass's `area` in points, quads wholly outside it.
    void makeBatches(std::vector<Batch>& out, Size area = {}) const;
    /// Whether the command's quads cover no pixel.
    bool drawsNothing(const DrawCommand& command) const;
    const std::vector<Quad>& quads() const { return quads_; }
    /// Stable sort of the commands by global z-order.
    void sortByGlobalZ();
    void clear();
    bool empty() const { return commands_.empty(); }

private:
    Rect boundsOf(const DrawCommand& command) const;

    std::vector<DrawCommand> commands_;
    std::vector<Quad> quads_;
};

} // namespace engine
