// TextureCache: pictures by file name, shared by every sprite.
//
// Asking for a picture reads its file and checks its header (format and size), so the sprite
// knows its size at once; the pixels come before the next frame is drawn, when preload()
// decodes every picture asked for since the last time, in parallel, and packs them into atlas
// pages: the pictures a screen asks for while it is built share a few textures. The GPU
// backend uploads a page on the main thread the first time it is drawn, and the decoded copy
// is dropped then (a page or a picture is decoded again from its files when it must be
// uploaded again). After a scene change, removeUnusedTextures drops the pictures no screen
// uses any more; a page that lost more than a twentieth of its pictures' bytes gives the
// others up, and they are decoded again and packed with what comes next, so no page is kept
// for a few pictures.
//
// A missing, refused or undecodable picture is logged once ("TextureCache: [file] ...") and
// replaced by a small visible placeholder (a magenta and white checkerboard), so a sprite is
// never without a picture. Decoding needs no GPU.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/texture.h"
#include "engine/scene/picture_decoder.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    /// Releases every texture; the next getInstance starts empty.
    static void destroyInstance();

    /// The picture by asset name (PNG), read on first use; the placeholder when it cannot be
    /// had. Its pixels come with the next preload.
    Texture* addImage(const std::string& file);
    /// Decodes a picture held in memory now and caches it under `key`. Returns null when the
    /// bytes do not decode, with the reason in `why` (nothing is logged: the caller knows what
    /// it was loading).
    Texture* addImageFromMemory(const std::vector<uint8_t>& bytes, const std::string& key,
                                PictureFormats formats = PictureFormats::Png, std::string* why = nullptr);
    Texture* getTextureForKey(const std::string& key) const;
    /// Whether the picture was found and decoded (false for a placeholder).
    bool isLoaded(const std::string& file) const;

    /// Decodes the pictures asked for since the last preload, on several threads, and packs
    /// them into atlas pages. The director calls it before it draws a frame.
    void preload();
    /// Asks for these pictures and decodes them now.
    void preload(const std::vector<std::string>& files);

    /// Drops every picture nothing but the cache holds, and frees the pages that lost more than
    /// a twentieth of their pictures' bytes (what is still used in them is decoded again at the
    /// next preload). The director calls it after each scene change.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

    /// What the cache holds: pictures, and the bytes of the textures they are drawn from, on
    /// the CPU side (decoded pixels) and on the GPU side (uploaded copies, RGBA8).
    struct Usage {
        size_t count = 0;
        size_t cpuBytes = 0;
        size_t gpuBytes = 0;
        size_t pages = 0; // atlas pages among those textures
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

    /// The longest side of an atlas page (smaller when the GPU's textures are).
    static constexpr int kPageSize = 4096;

private:
    TextureCache() = default;
    struct Entry {
        RefPtr<Texture> texture;
        bool file = false; // asked for by file name
    };
    struct Pending {
        Texture* picture; // held by its entry
        std::vector<uint8_t> bytes;
    };
    /// Puts a picture that failed to decode on the placeholder, logged once.
    void showPlaceholder(Texture& picture, const std::string& why);

    std::unordered_map<std::string, Entry> textures_;
    std::vector<Pending> pending_;
    // The pages made, with the bytes of the pictures each was made with.
    std::unordered_map<const Texture*, size_t> pages_;
    RefPtr<Texture> placeholder_;
};

} // namespace engine
