// Renderer: draws a frame's RenderQueue. Backends: the GL ES 2.0 renderer (render/gl_renderer.h)
// and the null renderer, which draws nothing but counts what it would have drawn.
#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/vec2.h"
#include "engine/render/render_queue.h"

namespace engine {

class Texture;

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Draws one frame: clears the screen, then draws the (already sorted) queue with the
    /// exact-fit projection of the design area onto the whole window.
    virtual void renderFrame(const RenderQueue& queue, Size designSize) = 0;
    /// Draws a queue into a render target (a Canvas's texture) right now: first clears it to
    /// `clearColor` when one is given, then draws the queue (already sorted) with one pixel per
    /// point, the target's lower-left corner at the origin. The target keeps the texture
    /// convention: its first row is the top of the picture.
    virtual void renderToTexture(Texture& target, const RenderQueue& queue, const Color4F* clearColor) = 0;
    /// Draw calls of the last renderFrame.
    virtual uint32_t drawCalls() const = 0;
    /// Quads drawn by the last renderFrame.
    virtual uint32_t quadsDrawn() const = 0;
    /// Draw calls spent on render targets since the renderer was made.
    virtual uint64_t targetDrawCalls() const = 0;
};

/// Number of draw calls a queue needs (below the 16-bit index limit): one per batch of
/// RenderQueue::makeBatches, for a pass over `area` (in points; empty: anywhere).
uint32_t countBatches(const RenderQueue& queue, Size area = {});

class NullRenderer final : public Renderer {
public:
    void renderFrame(const RenderQueue& queue, Size designSize) override;
    void renderToTexture(Texture& target, const RenderQueue& queue, const Color4F* clearColor) override;
    uint32_t drawCalls() const override { return drawCalls_; }
    uint32_t quadsDrawn() const override { return quads_; }
    uint64_t targetDrawCalls() const override { return targetDrawCalls_; }
    /// Frames rendered so far.
    uint64_t frames() const { return frames_; }
    /// Render-target passes (canvas flushes) so far.
    uint64_t targetPasses() const { return targetPasses_; }

private:
    uint32_t drawCalls_ = 0;
    uint32_t quads_ = 0;
    uint64_t frames_ = 0;
    uint64_t targetPasses_ = 0;
    uint64_t targetDrawCalls_ = 0;
};

} // namespace engine
