#include "engine/render/texture.h"

namespace engine {

void (*Texture::gpuRelease)(Texture&) = nullptr;

RefPtr<Texture> Texture::createFromStraightRGBA(int width, int height, const uint8_t* pixels,
                                                std::string name) {
    RefPtr<Texture> t(new Texture(width, height, std::move(name)));
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    t->pixels_.resize(n);
    unsigned allAlpha = 255;
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = pixels[i + 3];
        allAlpha &= a;
        t->pixels_[i + 0] = static_cast<uint8_t>((pixels[i + 0] * a + 127) / 255);
        t->pixels_[i + 1] = static_cast<uint8_t>((pixels[i + 1] * a + 127) / 255);
        t->pixels_[i + 2] = static_cast<uint8_t>((pixels[i + 2] * a + 127) / 255);
        t->pixels_[i + 3] = static_cast<uint8_t>(a);
    }
    t->opaque_ = allAlpha == 255;
    return t;
}

RefPtr<Texture> Texture::createEmpty(int width, int height, std::string name) {
    return RefPtr<Texture>(new Texture(width, height, std::move(name)));
}

Texture::~Texture() {
    if ((gpuHandle != 0 || gpuFramebuffer != 0) && gpuRelease) gpuRelease(*this);
}

} // namespace engine
