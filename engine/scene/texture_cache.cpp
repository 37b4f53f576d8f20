#include "engine/scene/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/platform/assets.h"

namespace engine {

namespace {
TextureCache* g_cache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!g_cache) g_cache = new TextureCache();
    return g_cache;
}

void TextureCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

RefPtr<Texture> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name,
                              std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "empty file";
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        if (error) *error = SDL_GetError();
        return {};
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return {};
    }
    // ABGR8888 is R, G, B, A in memory order on little-endian machines.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return {};
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) +
                          static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    // libtiff hands pictures over with their alpha already multiplied in; undo it here so the
    // texture does not multiply it a second time.
    const bool tiff =
        bytes.size() >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
                              (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42));
    if (tiff) {
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const unsigned a = pixels[i + 3];
            if (a == 0 || a == 255) continue;
            for (size_t c = 0; c < 3; ++c)
                pixels[i + c] = static_cast<uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
        }
    }
    RefPtr<Texture> t = Texture::createFromStraightRGBA(rgba->w, rgba->h, pixels.data(), name);
    SDL_FreeSurface(rgba);
    return t;
}

Texture* TextureCache::placeholder() {
    if (!placeholder_) {
        constexpr int n = 16;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
                uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
                p[0] = 255;
                p[1] = magenta ? 0 : 255;
                p[2] = magenta ? 255 : 255;
                p[3] = 255;
            }
        }
        placeholder_ = Texture::createFromStraightRGBA(n, n, px.data(), "<placeholder>");
        placeholder_->setPlaceholder(true);
    }
    return placeholder_.get();
}

Texture* TextureCache::addImage(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second.get();

    RefPtr<Texture> tex;
    if (file.empty()) {
        log("TextureCache: [] no file name");
    } else if (!resolveAssetPath(file)) {
        log("TextureCache: [%s] refused: the name leaves the asset folder", file.c_str());
    } else if (auto bytes = readAsset(file); !bytes) {
        log("TextureCache: [%s] not found", file.c_str());
    } else {
        std::string error;
        tex = decodePicture(*bytes, file, &error);
        if (!tex) log("TextureCache: [%s] could not be decoded: %s", file.c_str(), error.c_str());
    }
    if (!tex) {
        // Remember the failure under the name so it is logged once, not once per sprite.
        tex = RefPtr<Texture>(placeholder());
    }
    Texture* raw = tex.get();
    textures_.emplace(file, std::move(tex));
    return raw;
}

Texture* TextureCache::addImageFromMemory(const std::vector<uint8_t>& bytes, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    RefPtr<Texture> tex = decodePicture(bytes, key, nullptr);
    if (!tex) return nullptr;
    Texture* raw = tex.get();
    textures_.emplace(key, std::move(tex));
    return raw;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

bool TextureCache::isLoaded(const std::string& file) const {
    Texture* t = getTextureForKey(file);
    return t && !t->isPlaceholder();
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) {
        const Texture* t = kv.second.get();
        // A name that failed keeps its placeholder, so the failure stays logged only once.
        return !t->isPlaceholder() && t->referenceCount() == 1;
    });
}

TextureCache::Usage TextureCache::usage() const {
    Usage u;
    std::unordered_set<const Texture*> seen;
    for (const auto& [name, texture] : textures_) {
        if (!seen.insert(texture.get()).second) continue;
        ++u.count;
        u.cpuBytes += texture->pixels().size();
        if (texture->gpuHandle) u.gpuBytes += texture->byteSize();
    }
    return u;
}

bool TextureCache::holds(const Texture* texture) const {
    return std::any_of(textures_.begin(), textures_.end(),
                       [texture](const auto& kv) { return kv.second.get() == texture; });
}

std::vector<std::string> TextureCache::pictureFiles() const {
    std::vector<std::string> files;
    for (const auto& [name, texture] : textures_) {
        if (!texture->isPlaceholder() && name == texture->name()) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace engine
