/*
 * Keeps textures by name and fills them in two stages. addImage reads a file, checks its header
 * and returns an empty texture of the right size, leaving the encoded bytes in pending_. preload
 * then decodes everything waiting on several threads and packs the smaller pictures into shared
 * pages. removeUnusedTextures drops what nobody else holds and sends the pictures of thinly used
 * pages back to pending_ for the next preload. A file that fails at either stage shows the
 * placeholder, under its name, from then on.
 */
#include "engine/scene/texture_cache.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/platform/assets.h"
#include "engine/scene/atlas_packer.h"

namespace engine {

namespace {

TextureCache* g_cache = nullptr;

// Runs work(0 .. n-1) on up to a few threads, this one included.
void inParallel(size_t n, const std::function<void(size_t)>& work) {
    // hardware_concurrency may return 0 when it cannot tell, hence the max. With 3 jobs on 16
    // cores this gives 3: two new threads and the caller. With no jobs nothing is started and run
    // returns at once.
    const size_t threads = std::min<size_t>({n, std::max(1u, std::thread::hardware_concurrency()), 8});
    // Hands out each index exactly once, in no fixed order of completion, so work(i) may write
    // only what belongs to i.
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i = next++; i < n; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    // The threads use `next` and `work` by reference, so none may outlive this call.
    for (std::thread& t : pool)
        t.join();
}

// A picture file decoded again (for a texture whose decoded copy was dropped after upload);
// nothing, logged, when the file is gone or no longer the picture it was.
std::optional<DecodedPicture> decodeAgain(const std::string& file, int width, int height) {
    // Stands when there is no file to read; a failed decode puts its own reason here.
    std::string why = "not found";
    if (std::optional<std::vector<uint8_t>> bytes = readAsset(file)) {
        std::optional<DecodedPicture> d =
            decodePictureBytes(bytes->data(), bytes->size(), PictureFormats::Png, &why);
        // The texture, or the place in a page, was laid out for the old size, so pixels of another
        // size cannot be used.
        if (d && d->width == width && d->height == height) return d;
        if (d) why = "it changed size";
    }
    log("TextureCache: [%s] could not be read again: %s", file.c_str(), why.c_str());
    return std::nullopt;
}

// A page's pictures: where each lies, so the page can be put together again.
struct PagePicture {
    std::string file;
    int x, y, width, height;
};

std::optional<PixelBuffer> assemblePage(const std::vector<PagePicture>& pictures, int width, int height) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Zeroed memory makes the gaps transparent, and a picture that cannot be decoded again leaves
    // an empty area while the rest of the page is still rebuilt.
    PixelBuffer page(static_cast<uint8_t*>(std::calloc(bytes, 1)));
    if (!page) return std::nullopt;
    for (const PagePicture& p : pictures) {
        if (std::optional<DecodedPicture> d = decodeAgain(p.file, p.width, p.height))
            copyIntoPage(page.get(), width, d->pixels.get(), p.width, p.height, p.x, p.y);
    }
    return page;
}

} // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_cache) g_cache = new TextureCache();
    return g_cache;
}

void TextureCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

Texture* TextureCache::placeholder() {
    if (!placeholder_) {
        constexpr int n = 16;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Squares of 4 x 4 pixels: at x = 5, y = 0 the sum is 1 + 0, odd, so white; at x =
                // 5, y = 4 it is 2, so magenta.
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

// For a picture that passed its header check but has no usable pixels. The texture object and its
// size stay, so sprites that already hold it need no change; only what is drawn is redirected.
// Clearing the source prevents further attempts to decode it.
void TextureCache::showPlaceholder(Texture& picture, const std::string& why) {
    log("TextureCache: [%s] %s", picture.name().c_str(), why.c_str());
    Texture* p = placeholder();
    picture.setPlaceholder(true);
    picture.setPending(false);
    picture.setSource(nullptr);
    picture.placeIn(RefPtr<Texture>(p), Rect{0, 0, p->contentSize().width, p->contentSize().height});
}

Texture* TextureCache::addImage(const std::string& file) {
    auto it = textures_.find(file);
    // Failures are found here as well, since they are stored like successes: a file that was
    // missing once is not looked for again while its entry stays.
    if (it != textures_.end()) return it->second.texture.get();

    RefPtr<Texture> tex;
    if (file.empty()) {
        log("TextureCache: [] no file name");
    } else if (!resolveAssetPath(file)) {
        log("TextureCache: [%s] refused: the name leaves the asset folder", file.c_str());
    } else if (auto bytes = readAsset(file); !bytes) {
        log("TextureCache: [%s] not found", file.c_str());
    } else {
        std::string why;
        if (std::optional<PictureSize> size =
                inspectPicture(bytes->data(), bytes->size(), PictureFormats::Png, &why)) {
            // The size is known now; the pixels come with the next preload.
            tex = Texture::createEmpty(size->width, size->height, file);
            tex->setPending(true);
            // Captures nothing: name and size are taken from the texture itself, and the file is
            // read anew when the pixels are wanted again.
            tex->setSource([](const Texture& t) -> std::optional<PixelBuffer> {
                std::optional<DecodedPicture> d = decodeAgain(t.name(), t.width(), t.height());
                if (!d) return std::nullopt;
                return std::move(d->pixels);
            });
            // The encoded bytes wait here so that preload need not read the file a second time.
            pending_.push_back({tex.get(), std::move(*bytes)});
        } else {
            log("TextureCache: [%s] %s", file.c_str(), why.c_str());
        }
    }
    if (!tex) {
        // Remember the failure under the name so it is logged once, not once per sprite.
        tex = RefPtr<Texture>(placeholder());
    }
    // Taken before the move below empties `tex`. The cache owns the texture; a caller must hold
    // its own reference to keep it through removeUnusedTextures.
    Texture* raw = tex.get();
    textures_.emplace(file, Entry{std::move(tex), true});
    return raw;
}

// Unlike addImage this decodes at once, and the texture never goes to a shared page because it
// does not pass through pending_. A failure returns null and is not remembered, so the next call
// with that key tries again. When the key is known, `bytes` is not looked at.
Texture* TextureCache::addImageFromMemory(const std::vector<uint8_t>& bytes, const std::string& key,
                                          PictureFormats formats, std::string* why) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.texture.get();
    std::optional<DecodedPicture> d = decodePictureBytes(bytes.data(), bytes.size(), formats, why);
    if (!d) return nullptr;
    RefPtr<Texture> tex =
        Texture::createFromPremultiplied(d->width, d->height, std::move(d->pixels), d->opaque, key);
    // Kept as they came (they are small, and may come from no file), to decode them again.
    auto encoded = std::make_shared<const std::vector<uint8_t>>(bytes);
    // The shared pointer keeps the encoded bytes alive as long as the source function, and copies
    // of that function share them.
    tex->setSource([encoded, formats](const Texture&) -> std::optional<PixelBuffer> {
        std::optional<DecodedPicture> again =
            decodePictureBytes(encoded->data(), encoded->size(), formats, nullptr);
        if (!again) return std::nullopt;
        return std::move(again->pixels);
    });
    Texture* raw = tex.get();
    // False marks a texture that has no file behind it, which pictureFiles leaves out.
    textures_.emplace(key, Entry{std::move(tex), false});
    return raw;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

bool TextureCache::isLoaded(const std::string& file) const {
    Texture* t = getTextureForKey(file);
    // Already true once the header was accepted, while the pixels are still pending; it turns
    // false if preload then fails to decode them.
    return t && !t->isPlaceholder();
}

// --- Decoding and packing ----------------------------------------------------------------------

void TextureCache::preload(const std::vector<std::string>& files) {
    // addImage only queues, so the single preload afterwards sees all the files and can pack them
    // together.
    for (const std::string& f : files)
        addImage(f);
    preload();
}

void TextureCache::preload() {
    if (pending_.empty()) return;
    std::vector<Pending> work;
    // Empties the queue in one step; pictures added later form a batch of their own.
    work.swap(pending_);

    // Decoded on several threads, the biggest first so that no thread is left with one at the end.
    std::sort(work.begin(), work.end(), [](const Pending& a, const Pending& b) {
        return a.picture->byteSize() > b.picture->byteSize();
    });
    // One slot for each job, sized beforehand, so the threads write to separate elements and need
    // no lock.
    std::vector<std::optional<DecodedPicture>> decoded(work.size());
    std::vector<std::string> why(work.size());
    inParallel(work.size(), [&](size_t i) {
        decoded[i] =
            decodePictureBytes(work[i].bytes.data(), work[i].bytes.size(), PictureFormats::Png, &why[i]);
        // Swapping with an empty vector frees the encoded bytes now, where clear() would keep the
        // memory until the whole batch is done.
        std::vector<uint8_t>().swap(work[i].bytes);
    });

    // Opaque pictures and the others go to pages of their own, so that the renderer can draw
    // an opaque page without blending; a picture too big for a page, or alone, stays apart.
    const int limit = std::min(kPageSize, Texture::maxSize());
    std::vector<size_t> groups[2];
    for (size_t i = 0; i < work.size(); ++i) {
        Texture& picture = *work[i].picture;
        if (!decoded[i]) {
            showPlaceholder(picture, why[i]);
            continue;
        }
        picture.setPending(false);
        picture.setOpaque(decoded[i]->opaque);
        // With a limit of 2048, a picture 2046 wide can still go on a page and one 2047 wide
        // cannot.
        if (picture.width() + 2 > limit || picture.height() + 2 > limit) {
            picture.setPixels(std::move(decoded[i]->pixels), decoded[i]->opaque);
            continue;
        }
        // The index is kept rather than the picture, since it leads to both work[i] and
        // decoded[i].
        groups[decoded[i]->opaque ? 1 : 0].push_back(i);
    }

    // A copy to be made once the pages of both groups exist. The plain page pointer outlasts the
    // local `pages` list because the pictures placed on the page keep it alive.
    struct Copy {
        size_t picture;
        Texture* page;
        int x, y;
    };
    std::vector<Copy> copies;
    for (int opaque = 0; opaque < 2; ++opaque) {
        const std::vector<size_t>& group = groups[opaque];
        // A page for a single picture would save nothing, so it keeps a texture of its own.
        if (group.size() == 1) {
            const size_t i = group[0];
            work[i].picture->setPixels(std::move(decoded[i]->pixels), decoded[i]->opaque);
            continue;
        }
        if (group.empty()) continue;
        std::vector<PictureSize> sizes;
        for (size_t i : group)
            sizes.push_back({work[i].picture->width(), work[i].picture->height()});
        // Sizes go in by group order and places come back in the same order: places[k] belongs to
        // group[k], not to work[k].
        const AtlasLayout layout = packAtlas(sizes, limit, inParallel);
        std::vector<RefPtr<Texture>> pages;
        std::vector<std::vector<PagePicture>> contents(layout.pages.size());
        for (size_t p = 0; p < layout.pages.size(); ++p) {
            const PictureSize s = layout.pages[p];
            const size_t bytes = static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4;
            pages.push_back(Texture::createFromPremultiplied(
                s.width, s.height, PixelBuffer(static_cast<uint8_t*>(std::calloc(bytes, 1))), opaque == 1,
                "<page of " + work[group[0]].picture->name() + " and others>"));
        }
        for (size_t k = 0; k < group.size(); ++k) {
            Texture& picture = *work[group[k]].picture;
            const AtlasLayout::Place& at = layout.places[k];
            // From here the picture draws from the page, whose pixels are still blank until the
            // copies at the end are done.
            picture.placeIn(pages[at.page],
                            Rect{static_cast<float>(at.x), static_cast<float>(at.y),
                                 static_cast<float>(picture.width()), static_cast<float>(picture.height())});
            contents[at.page].push_back({picture.name(), at.x, at.y, picture.width(), picture.height()});
            copies.push_back({group[k], pages[at.page].get(), at.x, at.y});
        }
        for (size_t p = 0; p < pages.size(); ++p) {
            // Counts the pictures' pixels only, without gaps, because removeUnusedTextures
            // measures use the same way. A freshly packed page thus counts as fully used however
            // loosely it was filled.
            size_t bytes = 0;
            for (const PagePicture& picture : contents[p])
                bytes += static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
            pages_[pages[p].get()] = bytes;
            // Moves the list out of `contents`, so the sum above has to come first. The source
            // remembers names and places, not pixels, and decodes the files again when the page
            // must be rebuilt.
            pages[p]->setSource([pictures = std::move(contents[p])](const Texture& t) {
                return assemblePage(pictures, t.width(), t.height());
            });
        }
    }
    // Several threads may write to one page at once, since each picture has an area of its own
    // there. Every decoded picture appears in one copy only, so its pixels can be freed right
    // after.
    inParallel(copies.size(), [&](size_t c) {
        const Copy& copy = copies[c];
        DecodedPicture& d = *decoded[copy.picture];
        if (copy.page->mutablePixels())
            copyIntoPage(copy.page->mutablePixels(), copy.page->width(), d.pixels.get(), d.width, d.height,
                         copy.x, copy.y);
        d.pixels.reset();
    });
}

// --- Releasing ---------------------------------------------------------------------------------

void TextureCache::removeUnusedTextures() {
    // A count of 1 means that only the cache still holds the texture. The queue is cleared first,
    // while the textures it refers to still exist; otherwise preload would meet entries for
    // pictures that are gone.
    std::erase_if(pending_, [](const Pending& p) { return p.picture->referenceCount() == 1; });
    std::erase_if(textures_, [](const auto& kv) {
        const Texture* t = kv.second.texture.get();
        // A name that failed keeps its placeholder, so the failure stays logged only once.
        return !t->isPlaceholder() && t->referenceCount() == 1;
    });

    // The pictures still drawn from each page.
    std::unordered_map<const Texture*, std::vector<Texture*>> live;
    for (auto& [name, entry] : textures_) {
        // Pictures with their own pixels have no page, and those redirected to the placeholder
        // point to a texture not listed in pages_, so neither kind is considered for repacking.
        if (Texture* page = entry.texture->page(); page && pages_.count(page))
            live[page].push_back(entry.texture.get());
    }
    for (auto it = pages_.begin(); it != pages_.end();) {
        auto found = live.find(it->first);
        if (found == live.end()) {
            it = pages_.erase(it); // gone with its last picture
            continue;
        }
        size_t used = 0;
        for (const Texture* picture : found->second)
            used += picture->byteSize();
        // Whole-number form of used / packed >= 95 %. With 1,000,000 bytes packed, 950,000 still
        // in use keeps the page and 940,000 breaks it up.
        if (used * 100 >= it->second * 95) {
            ++it; // (nearly) all of it is still used: it stays as it is
            continue;
        }
        // Much of the page is of no use any more: what is still used in it is decoded again
        // and packed with the next pictures, and the page goes with its last picture.
        for (Texture* picture : found->second) {
            std::optional<std::vector<uint8_t>> bytes = readAsset(picture->name());
            // Lets go of the page before the picture is queued or redirected; its size and
            // identity stay, so sprites holding it are unaffected.
            picture->placeIn(nullptr, {});
            if (bytes) {
                picture->setPending(true);
                // The pixels return with the next preload, which Sprite::draw also starts when it
                // meets a pending picture.
                pending_.push_back({picture, std::move(*bytes)});
            } else {
                showPlaceholder(*picture, "could not be read again: not found");
            }
        }
        // The keys are plain addresses used for lookup only. An entry left behind could make a
        // later texture at the same address pass for a page.
        it = pages_.erase(it);
    }
}

// Drops the cache's references only: textures that sprites still hold live on, and the placeholder
// is kept for reuse.
void TextureCache::removeAllTextures() {
    textures_.clear();
    pending_.clear();
    pages_.clear();
}

// --- What is held ------------------------------------------------------------------------------

TextureCache::Usage TextureCache::usage() const {
    Usage u;
    // A set, so a page shared by many pictures is measured once: three pictures on one page give a
    // count of 3 but add one page and its bytes once.
    std::unordered_set<const Texture*> drawn;
    for (const auto& [name, entry] : textures_) {
        const Texture* t = entry.texture.get();
        if (t == placeholder_.get()) continue; // counted below, once
        ++u.count;
        drawn.insert(t->drawTexture());
    }
    if (placeholder_) drawn.insert(placeholder_.get());
    for (const Texture* t : drawn) {
        u.cpuBytes += t->cpuBytes();
        // GPU memory is counted only for textures that have a handle there.
        if (t->gpuHandle) u.gpuBytes += t->byteSize();
        if (pages_.count(t)) ++u.pages;
    }
    return u;
}

bool TextureCache::holds(const Texture* texture) const {
    // Compares addresses without reading through `texture`, so null simply gives false. It walks
    // over all entries, so the cost grows with the cache.
    return std::any_of(textures_.begin(), textures_.end(),
                       [texture](const auto& kv) { return kv.second.texture.get() == texture; });
}

std::vector<std::string> TextureCache::pictureFiles() const {
    std::vector<std::string> files;
    for (const auto& [name, entry] : textures_) {
        // Leaves out pictures made from memory and names that failed, so the list holds only files
        // that gave a usable picture or are still waiting to be decoded.
        if (entry.file && !entry.texture->isPlaceholder()) files.push_back(name);
    }
    // Sorted so that the result does not depend on the order in which the map stores its names.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace engine
