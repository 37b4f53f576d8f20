#include "engine/render/renderer.h"

namespace engine {

uint32_t countBatches(const RenderQueue& queue) {
    uint32_t batches = 0;
    for (size_t i = 0; i < queue.commands().size();) {
        const DrawCommand* lead = nullptr;
        i = queue.batchEnd(i, &lead);
        if (lead) ++batches;
    }
    return batches;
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
