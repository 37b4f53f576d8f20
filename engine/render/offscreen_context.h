// OffscreenContext: a GL ES 2.0 context without a window or a GPU (EGL surfaceless on Mesa's
// software rasteriser), drawing into a framebuffer of its own that stands in for the screen.
//
// For the GL tests, the headless runner's --gl mode and the benchmarks. Making one binds its
// framebuffer and sets the viewport to its size; a GLRenderer made afterwards draws into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class OffscreenContext {
public:
    /// A context with a width x height screen (colour RGBA8 alone: no depth, no stencil). Null, with
    /// the reason in `error`, when no GL ES 2.0 context can be had.
    static std::unique_ptr<OffscreenContext> create(int width, int height, std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Makes the context current and binds its screen framebuffer.
    bool makeCurrent();
    /// Gives the screen a new size (contents are lost).
    void resize(int width, int height);
    /// The GL name of the screen framebuffer.
    uint32_t framebuffer() const { return framebuffer_; }
    /// Ends a drawn frame the way a window's swap does: hands what was queued to the
    /// rasteriser. Without it Mesa keeps every frame's commands and buffers until something
    /// reads the screen back, and a headless run grows without end.
    void endFrame();

    /// The screen as RGBA8, first row at the top (as a PNG has it).
    std::vector<uint8_t> readPixels() const;
    /// Writes the screen as a PNG file; false with the reason in `error`.
    bool writePNG(const std::string& path, std::string* error = nullptr) const;

private:
    OffscreenContext() = default;
    bool init(int width, int height, std::string* error);
    void makeFramebuffer();
    void dropFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    uint32_t framebuffer_ = 0;
    uint32_t colorBuffer_ = 0;
    int width_ = 0, height_ = 0;
};

/// Reads width x height pixels of the bound framebuffer as RGBA8, first row at the top.
std::vector<uint8_t> readFramebufferTopDown(int width, int height);

/// Writes RGBA8 pixels (first row at the top) as a PNG file; false with the reason in `error`.
bool writePNGFile(const std::string& path, int width, int height, const uint8_t* rgba,
                  std::string* error = nullptr);

} // namespace engine
