// Texture: a picture (RGBA8, premultiplied alpha) and, once a GPU backend has seen it, its GPU
// copy. The size is known as soon as the picture's header is read, without a GPU.
//
// A picture is drawn from a texture: itself, or an atlas page it is packed into with other
// pictures (drawTexture(), and pageRect() the rectangle of the page that holds it). Whoever
// draws turns the picture's own pixel coordinates into the page's.
//
// The CPU copy goes once the GPU copy is made, when it can be had again: a texture with a
// source (the texture cache gives its pictures and pages one that reads and decodes their
// files again) is restored from it for the next upload, after a lost GL context for instance.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/rect.h"
#include "engine/base/ref.h"
#include "engine/base/vec2.h"

namespace engine {

struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};
/// Pixels in memory from malloc (decoders hand theirs over without a copy).
using PixelBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

class Texture : public Ref {
public:
    /// Makes a texture from RGBA8 pixels with straight (not premultiplied) alpha; they are
    /// premultiplied here. `pixels` holds width * height * 4 bytes, first row at the top.
    static RefPtr<Texture> createFromStraightRGBA(int width, int height, const uint8_t* pixels,
                                                  std::string name);
    /// Makes a texture that takes over premultiplied RGBA8 pixels (width * height * 4 bytes).
    static RefPtr<Texture> createFromPremultiplied(int width, int height, PixelBuffer pixels, bool opaque,
                                                   std::string name);
    /// Makes a texture with no pixels on the CPU side (render targets, or pictures whose pixels
    /// come later); the GPU backend gives it undefined contents, so its owner clears it first.
    static RefPtr<Texture> createEmpty(int width, int height, std::string name);

    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Size in points (pictures are drawn one pixel per design point).
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& name() const { return name_; }
    /// Bytes of the picture as RGBA8: what it takes on either side once decoded or uploaded.
    size_t byteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

    /// Premultiplied RGBA8, first row at the top; null when there is no CPU copy.
    const uint8_t* pixels() const { return pixels_.get(); }
    uint8_t* mutablePixels() { return pixels_.get(); }
    /// Bytes of the CPU copy (0 without one).
    size_t cpuBytes() const { return pixels_ ? byteSize() : 0; }
    void setPixels(PixelBuffer pixels, bool opaque);
    void releasePixels() { pixels_.reset(); }
    /// Whether every pixel is fully opaque (known for decoded pictures; false for render targets).
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    /// Whether this is the placeholder shown for a missing or broken picture.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }

    // --- Where it is drawn from ------------------------------------------------------------
    /// The texture holding this picture's pixels: its atlas page, or itself.
    Texture* drawTexture() { return page_ ? page_.get() : this; }
    const Texture* drawTexture() const { return page_ ? page_.get() : this; }
    /// The rectangle of drawTexture() the whole picture covers, in pixels from its top left.
    Rect pageRect() const;
    /// Draws this picture from `rect` of `page` from now on (null: from itself).
    void placeIn(RefPtr<Texture> page, const Rect& rect);
    Texture* page() const { return page_.get(); }
    /// Whether its pixels are still to come (the texture cache decodes them before drawing).
    bool isPending() const { return pending_; }
    void setPending(bool pending) { pending_ = pending; }

    // --- Upload ----------------------------------------------------------------------------
    /// How to get the pixels back once the CPU copy is gone: decodes them again. Returns
    /// nothing when they cannot be had (the file went away).
    using Source = std::function<std::optional<PixelBuffer>(const Texture&)>;
    void setSource(Source source) { source_ = std::move(source); }
    bool hasSource() const { return static_cast<bool>(source_); }
    /// The pixels for an upload: the CPU copy, restored from the source when it is gone. Null
    /// when there are none (a render target).
    const uint8_t* pixelsForUpload();
    /// Called by the GPU backend once the GPU copy is made: the CPU copy goes when the source
    /// can give it back.
    void uploaded();

    /// The longest side a texture may have: the GPU's GL_MAX_TEXTURE_SIZE once a GPU backend
    /// said it, else kDefaultMaxSize.
    static int maxSize();
    /// Set by the GPU backend (0 goes back to the default).
    static void setMaxSize(int pixels);
    static constexpr int kDefaultMaxSize = 4096;

    /// Backend data: the GL backend keeps its texture name here (0 = not uploaded yet).
    uint32_t gpuHandle = 0;
    /// Backend data for render targets: the framebuffer drawing into this texture (0 = none).
    uint32_t gpuFramebuffer = 0;
    /// Called by the destructor when a GPU copy exists, so the backend can free it.
    static void (*gpuRelease)(Texture&);

private:
    Texture(int w, int h, std::string name) : width_(w), height_(h), name_(std::move(name)) {}
    int width_;
    int height_;
    std::string name_;
    PixelBuffer pixels_;
    RefPtr<Texture> page_;
    Rect pageRect_;
    Source source_;
    bool placeholder_ = false;
    bool opaque_ = false;
    bool pending_ = false;
};

} // namespace engine
