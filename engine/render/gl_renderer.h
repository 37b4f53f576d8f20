// GLRenderer: the GL ES 2.0 backend.
//
// A frame is one pass over the sorted queue: the quads go into one dynamic vertex buffer and
// are drawn with one static index buffer, one draw call per batch of commands that share
// texture, program state and blend function (RenderQueue::makeBatches). The design area is mapped onto the
// whole surface (exact fit). Textures are uploaded the first time they are drawn (premultiplied alpha, linear
// filtering, clamp to edge, no mipmaps; a run of quads whose pixels fall on texel centres samples nearest,
// which gives the same pixels for less work); programs are compiled and linked the first time they are used,
// and one that fails is logged once and replaced by the standard program.
//
// The renderer needs a current GL ES 2.0 context for its whole life; the host makes it after
// the context and destroys it before the context goes. It draws the frame into whatever
// framebuffer is bound when renderFrame is called (the window, or an offscreen context's).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/program_state.h"
#include "engine/render/renderer.h"

namespace engine {

class GLRenderer final : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    /// The drawable's size in pixels; the host calls it at start and on every resize. Until
    /// then the viewport found at the first frame is used.
    void setSurfaceSize(int width, int height);
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }
    /// The colour the screen is cleared to before each frame (opaque black by default).
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    void renderFrame(const RenderQueue& queue, Size designSize) override;
    void renderToTexture(Texture& target, const RenderQueue& queue, const Color4F* clearColor) override;
    uint32_t drawCalls() const override { return drawCalls_; }
    uint32_t quadsDrawn() const override { return quads_; }
    uint64_t targetDrawCalls() const override { return targetDrawCalls_; }
    /// Draw calls of the last renderFrame that sampled their pictures nearest instead of
    /// linearly (where both give the same pixels).
    uint32_t nearestDrawCalls() const { return nearestDraws_; }

    /// Reads a render target's pixels back: RGBA8 premultiplied, first row at the top of the
    /// picture. Empty when the texture has never been drawn into.
    std::vector<uint8_t> readTexturePixels(Texture& target);

    /// The standard sprite program (built on first use).
    Program* standardProgram();

private:
    struct ProgramInfo {
        uint32_t name = 0;
        int projection = -1;
        uint64_t projectionSerial = 0;
        std::unordered_map<std::string, int> locations;
        bool solid = false; // reads no texture
    };

    void beginPass(const float* projection, float pixelsPerPointX, float pixelsPerPointY);
    /// Draws the queue over `area` (the pass's size in points).
    uint32_t drawQueue(const RenderQueue& queue, Size area);
    void ensureTexture(Texture& texture);
    void ensureFramebuffer(Texture& target);
    /// The program to draw a command with (the standard one when its own failed to build).
    enum class Variant { Tinted, Faded, Plain, Solid }; // of the standard program
    ProgramInfo* useProgramState(ProgramState* state, Variant variant);
    /// The cheapest twin of the standard program that draws these textured quads the same.
    static Variant tintOf(const Quad* quads, uint32_t count);
    ProgramInfo* programInfo(Program& program);
    bool buildProgram(Program& program);
    int uniformLocation(ProgramInfo& info, const std::string& name);
    bool samplesTexelCentres(const Texture& texture, const Quad* quads, uint32_t count) const;
    /// Sets the bound texture's filter to nearest or linear.
    void setSampling(Texture& texture, bool nearest);
    static bool coversOpaquely(const DrawCommand& first, const Quad* quads, uint32_t count);
    void ensureIndices(uint32_t quads);
    void setVertexPointers(uint32_t firstQuad);

    static void releaseTexture(Texture& texture);
    static void releaseProgram(Program& program);
    static void uploadMatrix3(int location, int count, bool transpose, const float* values);

    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    Color4F clearColor_{0, 0, 0, 1};
    uint32_t drawCalls_ = 0;
    uint32_t quads_ = 0;
    uint64_t targetDrawCalls_ = 0;
    uint32_t nearestDraws_ = 0;

    uint32_t vertexBuffer_ = 0;
    size_t vertexCapacity_ = 0; // bytes
    uint32_t indexBuffer_ = 0;
    uint32_t indexQuads_ = 0; // quads the index buffer covers
    uint32_t whiteTexture_ = 0;
    std::vector<uint8_t> staging_; // the quads in drawing order
    std::vector<Batch> batches_;

    float projection_[16] = {};
    float pixelsPerPointX_ = 1.0f, pixelsPerPointY_ = 1.0f; // of the pass
    uint64_t projectionSerial_ = 0;
    RefPtr<Program> standard_;
    RefPtr<Program> solid_;
    RefPtr<Program> plain_;
    RefPtr<Program> faded_;
    std::unordered_map<const Program*, ProgramInfo> programs_;
    // Every texture with a GPU copy made here, and whether it samples nearest now.
    std::unordered_map<Texture*, bool> textures_;

    // Within one pass: what is bound now.
    uint32_t boundProgram_ = 0;
    uint32_t boundTexture_ = 0;
    bool blendEnabled_ = true;
    bool blendKnown_ = false;
    BlendFunc boundBlend_;
};

} // namespace engine
