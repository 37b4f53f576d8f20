/*
 * Builds pictures from pixel buffers, ties them to an atlas page, and drops or restores their CPU
 * copy around uploads. Both pixel factories end in setPixels(), so the buffer and the opaque flag
 * change together. For an upload, pixelsForUpload() comes first and uploaded() after the copy is
 * made. The size limit is one value shared by all textures.
 */
#include "engine/render/texture.h"

namespace engine {

namespace {
int g_maxSize = 0; // 0: no GPU backend said
}

void (*Texture::gpuRelease)(Texture&) = nullptr;

RefPtr<Texture> Texture::createFromStraightRGBA(int width, int height, const uint8_t* pixels,
                                                std::string name) {
    RefPtr<Texture> t(new Texture(width, height, std::move(name)));
    const size_t n = t->byteSize();
    // malloc(0) may return null, and a null buffer reads as "no CPU copy", so an empty picture
    // still gets one byte.
    PixelBuffer out(static_cast<uint8_t*>(std::malloc(n ? n : 1)));
    uint8_t* p = out.get();
    unsigned allAlpha = 255;
    for (size_t i = 0; i < n; i += 4) {
        const unsigned a = pixels[i + 3];
        allAlpha &= a;
        // Adding 127 rounds to the nearest: 3 at alpha 128 is 384, plus 127 is 511, and 511 / 255
        // gives 2 where plain division would give 1.
        p[i + 0] = static_cast<uint8_t>((pixels[i + 0] * a + 127) / 255);
        p[i + 1] = static_cast<uint8_t>((pixels[i + 1] * a + 127) / 255);
        p[i + 2] = static_cast<uint8_t>((pixels[i + 2] * a + 127) / 255);
        p[i + 3] = static_cast<uint8_t>(a);
    }
    t->setPixels(std::move(out), allAlpha == 255);
    return t;
}

RefPtr<Texture> Texture::createFromPremultiplied(int width, int height, PixelBuffer pixels, bool opaque,
                                                 std::string name) {
    RefPtr<Texture> t(new Texture(width, height, std::move(name)));
    t->setPixels(std::move(pixels), opaque);
    return t;
}

RefPtr<Texture> Texture::createEmpty(int width, int height, std::string name) {
    return RefPtr<Texture>(new Texture(width, height, std::move(name)));
}

Texture::~Texture() {
    if ((gpuHandle != 0 || gpuFramebuffer != 0) && gpuRelease) gpuRelease(*this);
}

void Texture::setPixels(PixelBuffer pixels, bool opaque) {
    pixels_ = std::move(pixels);
    opaque_ = opaque;
}

Rect Texture::pageRect() const {
    if (!page_) return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    return pageRect_;
}

void Texture::placeIn(RefPtr<Texture> page, const Rect& rect) {
    page_ = std::move(page);
    pageRect_ = rect;
}

const uint8_t* Texture::pixelsForUpload() {
    // A source that returns nothing leaves the buffer null, so the next call asks it again.
    if (!pixels_ && source_) {
        if (std::optional<PixelBuffer> again = source_(*this)) pixels_ = std::move(*again);
    }
    return pixels_.get();
}

void Texture::uploaded() {
    // Pointers from pixelsForUpload() dangle after this reset.
    if (source_) pixels_.reset();
}

int Texture::maxSize() {
    return g_maxSize > 0 ? g_maxSize : kDefaultMaxSize;
}

void Texture::setMaxSize(int pixels) {
    g_maxSize = pixels > 0 ? pixels : 0;
}

} // namespace engine
