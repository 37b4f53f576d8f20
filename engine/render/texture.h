// Texture: a decoded picture (RGBA8, premultiplied alpha) and, once a GPU backend has seen it,
// its GPU copy. The size is known as soon as the picture is decoded, without a GPU.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"

namespace engine {

class Texture : public Ref {
public:
    /// Makes a texture from RGBA8 pixels with straight (not premultiplied) alpha; they are
    /// premultiplied here. `pixels` holds width * height * 4 bytes, first row at the top.
    static RefPtr<Texture> createFromStraightRGBA(int width, int height, const uint8_t* pixels,
                                                  std::string name);
    /// Makes a texture with no pixels on the CPU side (render targets); the GPU backend gives it
    /// undefined contents, so its owner clears it before showing it.
    static RefPtr<Texture> createEmpty(int width, int height, std::string name);

    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Size in points (pictures are drawn one pixel per design point).
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& name() const { return name_; }
    /// Bytes of the picture as RGBA8: what it takes on either side once decoded or uploaded.
    size_t byteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }
    /// Premultiplied RGBA8, first row at the top; empty for render targets or after the GPU
    /// backend released the CPU copy.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void releasePixels() { std::vector<uint8_t>().swap(pixels_); }
    /// Whether every pixel is fully opaque (known for decoded pictures; false for render targets).
    bool isOpaque() const { return opaque_; }
    /// Whether this is the placeholder shown for a missing or broken picture.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }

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
    std::vector<uint8_t> pixels_;
    bool placeholder_ = false;
    bool opaque_ = false;
};

} // namespace engine
