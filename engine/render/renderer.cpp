#include "engine/render/renderer.h"

namespace engine {

uint32_t countBatches(const RenderQueue& queue) {
    std::vector<Batch> batches;
    queue.makeBatches(batches);
    return static_cast<uint32_t>(batches.size());
}

void NullRenderer::renderFrame(const RenderQueue& queue, Size) {
    drawCalls_ = countBatches(queue);
    quads_ = static_cast<uint32_t>(queue.quads().size());
    ++frames_;
}

void NullRenderer::renderToTexture(Texture&, const RenderQueue& queue, const Color4F*) {
    ++targetPasses_;
    targetDrawCalls_ += countBatches(queue);
}

} // namespace engine
