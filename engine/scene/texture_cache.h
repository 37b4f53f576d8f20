// TextureCache: pictures decoded once by file name (SDL2_image), shared by every sprite.
//
// A missing or undecodable picture is logged once ("TextureCache: [file] ...") and replaced by a
// small visible placeholder (a magenta and white checkerboard), so a sprite is never without a
// picture. Decoding needs no GPU; the GPU backend uploads a texture the first time it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    /// Releases every texture; the next getInstance starts empty.
    static void destroyInstance();

    /// The picture by asset name, decoded on first use; the placeholder when it cannot be had.
    Texture* addImage(const std::string& file);
    /// Decodes a picture held in memory (PNG, TIFF, ...) and caches it under `key`. Returns null
    /// when the bytes do not decode (nothing is logged: the caller knows what it was loading).
    Texture* addImageFromMemory(const std::vector<uint8_t>& bytes, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    /// Whether the picture was found and decoded (false for a placeholder).
    bool isLoaded(const std::string& file) const;
    /// Drops every texture nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

    /// What the cache holds: distinct textures, and their bytes on the CPU side (decoded
    /// pixels) and on the GPU side (uploaded copies, RGBA8).
    struct Usage {
        size_t count = 0;
        size_t cpuBytes = 0;
        size_t gpuBytes = 0;
    };
    Usage usage() const;
    /// Whether this texture is one the cache holds (pictures, not render targets or textures
    /// made in memory by their owner).
    bool holds(const Texture* texture) const;
    /// The file names of the pictures held (not pictures decoded from memory), sorted: what the
    /// screens built since the cache was emptied loaded, less what was released since.
    std::vector<std::string> pictureFiles() const;

    /// The shared placeholder picture.
    Texture* placeholder();

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    RefPtr<Texture> placeholder_;
};

/// Decodes a picture file held in memory into a texture; null (with `error` set) on failure.
RefPtr<Texture> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error);

} // namespace engine
