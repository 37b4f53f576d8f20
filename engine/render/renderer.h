// Renderer: draws a frame's RenderQueue. Backends: the GL ES 2.0 renderer (render/gl_renderer.h)
// and the null renderer, which draws nothing but counts what it would have drawn.
#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/vec2.h"
#include "engine/render/render_queue.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Draws one frame: clears the screen, then draws the (already sorted) queue with the
    /// exact-fit projection of the design area onto the whole window.
    virtual void renderFrame(const RenderQueue& queue, Size designSize) = 0;
    /// Draw calls of the last renderFrame.
    virtual uint32_t drawCalls() const = 0;
    /// Quads drawn by the last renderFrame.
    virtual uint32_t quadsDrawn() const = 0;
};

/// Number of draw calls a queue needs: a new batch starts whenever the texture, the program
/// state or the blend function changes from one command to the next.
uint32_t countBatches(const RenderQueue& queue);

class NullRenderer final : public Renderer {
public:
    void renderFrame(const RenderQueue& queue, Size designSize) override;
    uint32_t drawCalls() const override { return drawCalls_; }
    uint32_t quadsDrawn() const override { return quads_; }
    /// Frames rendered so far.
    uint64_t frames() const { return frames_; }

private:
    uint32_t drawCalls_ = 0;
    uint32_t quads_ = 0;
    uint64_t frames_ = 0;
};

} // namespace engine
