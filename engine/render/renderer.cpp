#include "engine/render/renderer.h"

namespace engine {

uint32_t countBatches(const RenderQueue& queue) {
    uint32_t batches = 0;
    const DrawCommand* prev = nullptr;
    for (const DrawCommand& c : queue.commands()) {
        if (c.quadCount == 0) continue;
        if (!prev || prev->texture != c.texture || prev->programState != c.programState ||
            !(prev->blend == c.blend)) {
            ++batches;
        }
        prev = &c;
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
