/*
 * Counts the draw calls a queue would take and builds on that a renderer that only keeps figures.
 */
#include "engine/render/renderer.h"

#include "engine/render/texture.h"

namespace engine {

uint32_t countBatches(const RenderQueue& queue, Size area) {
    std::vector<Batch> batches;
    queue.makeBatches(batches, area);
    return static_cast<uint32_t>(batches.size());
}

void NullRenderer::renderFrame(const RenderQueue& queue, Size designSize) {
    drawCalls_ = countBatches(queue, designSize);
    quads_ = static_cast<uint32_t>(queue.quads().size());
    ++frames_;
}

void NullRenderer::renderToTexture(Texture& target, const RenderQueue& queue, const Color4F*) {
    ++targetPasses_;
    // Adds up over all passes, whereas renderFrame overwrites its counts each time.
    targetDrawCalls_ += countBatches(queue, target.contentSize());
}

} // namespace engine
