// Pictures: what the decoder refuses before decoding, pictures of one frame packed into shared
// pages, and what is held after a scene change.
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "picture_folder.h"
#include "stage_fixture.h"

namespace engine::testing {
namespace {

// Appends v with its most significant byte first, the order PNG uses for lengths, sizes and
// checksums: 20000 (0x4E20) becomes 00 00 4E 20.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends one PNG chunk: length, four-letter type, data, checksum. The length counts the data
// alone, while the checksum covers type and data, which is why start is taken after the length has
// been written. Exactly four characters of type are read, so its terminating zero stays out.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG that claims w x h RGBA pixels, with `idat` as its compressed data (none by default):
// the header of a huge picture costs a few dozen bytes.
std::vector<uint8_t> pngClaiming(uint32_t w, uint32_t h,
                                 const std::vector<uint8_t>& idat = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00,
                                                                     0x01}) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    // Eight bits a channel and colour type 6 (RGBA), then the standard compression and filter
    // methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    // The bytes go in as given under a matching checksum, so a caller can put a broken body inside
    // a well-formed chunk.
    chunk(out, "IDAT", idat);
    chunk(out, "IEND", {});
    return out;
}

// Copies by range, so zero bytes inside the picture survive; building the string from a C pointer
// would stop at the first one.
std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Stage fixture with an asset folder of its own and a record of the log. Tests write files into
// pictures, add sprites that name them, run frames, then look at the textures and at the captured
// lines.
class PictureTest : public StageTest {
protected:
    void TearDown() override {
        // The size limit is static and outlives the test, so a limit set by one case has to be
        // taken back before the next test runs.
        Texture::setMaxSize(0);
        StageTest::TearDown();
    }
    // Returns a plain pointer; the scene's child list keeps the sprite alive, so the pointer is
    // good only while the sprite stays in the scene. A test that removes a sprite holds a RefPtr
    // instead.
    Sprite* addSprite(const std::string& file) {
        auto s = Sprite::create(file);
        scene->addChild(s);
        return s.get();
    }
    // The brackets make the whole name match, so a name that merely contains this one is not
    // counted.
    size_t linesNaming(const std::string& name) const { return logs.count("[" + name + "]"); }

    // Destroyed after TearDown and after logs, since members go in reverse order; its destructor
    // drops the texture cache while the StageTest base still exists.
    PictureFolder pictures;
    salon_test::LogCapture logs;
};

// One file to be refused: its bytes, the texture limit set beforehand, and the text expected in
// the log right after the bracketed name.
struct RefusedCase {
    const char* what;
    std::string bytes;
    int gpuLimit; // 0: no GPU said
    const char* why;
};

TEST_F(PictureTest, WhatTheDecoderDoesNotTakeIsRefusedFromItsHeaderWithOneLine) {
    const std::vector<uint8_t> huge = pngClaiming(20000, 20000);
    // The file comes to 65 bytes: 8 of signature, 25 for the header chunk, 20 for the default data
    // chunk and 12 for the end chunk.
    ASSERT_LE(huge.size(), 74u) << "a header that only claims the size";
    // With limit 0 the expected text names 4096. 17000 x 1024 is 17408000 pixels, over the pixel
    // limit as well, so that case also fixes the order: the side check speaks first. 8192 x 8192
    // has sides within 16384 but 67108864 pixels, which leaves the pixel limit as the reason.
    const std::vector<RefusedCase> cases = {
        {"a header claiming 20000 x 20000", asText(huge), 0,
         "refused: 20000 x 20000 pixels, wider or taller than the largest texture (4096 pixels)"},
        {"wider than the GPU takes", asText(pngClaiming(17000, 1024)), 16384,
         "refused: 17000 x 1024 pixels, wider or taller than the largest texture (16384 pixels)"},
        {"more pixels than a picture may have", asText(pngClaiming(8192, 8192)), 16384,
         "refused: 8192 x 8192 pixels, more than a picture may have (16777216)"},
        {"a BMP under a PNG name", "BM" + std::string(60, '\0'), 0,
         "could not be decoded: not a PNG picture"},
        {"a GIF under a PNG name", "GIF89a" + std::string(40, '\1'), 0,
         "could not be decoded: not a PNG picture"},
        {"an empty picture", asText(pngClaiming(0, 5)), 0, "refused: an empty picture (0 x 5 pixels)"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Texture::setMaxSize(c.gpuLimit);
        // c refers to the element itself, so the pointer difference is its index, giving SV_0.png
        // to SV_5.png. A fresh name each time keeps the cache from answering with an earlier
        // case's result.
        const std::string name = std::string("SV_") + std::to_string(&c - cases.data()) + ".png";
        pictures.file(name, c.bytes);
        // Cleared just before the sprite is made, so the count below belongs to this case alone.
        logs.lines.clear();
        Sprite* s = addSprite(name);
        // Refused when asked for, before a frame decodes anything.
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_NE(logs.lines[0].find("TextureCache: [" + name + "] " + c.why), std::string::npos)
            << logs.lines[0];
        EXPECT_TRUE(s->getTexture()->isPlaceholder());
        EXPECT_EQ(s->getContentSize(), TextureCache::getInstance()->placeholder()->contentSize());
        // Asking again for the same name and running a frame must add no second line: a refusal is
        // reported once per picture, not once per sprite.
        addSprite(name);
        frames(1);
        EXPECT_EQ(linesNaming(name), 1u);
    }
}

TEST_F(PictureTest, ABrokenBodyBehindAGoodHeaderShowsThePlaceholderFromTheFirstFrame) {
    // 40 x 30 is within the limits and the chunks are well formed, so the request is accepted and
    // the failure shows up only when the body is decoded.
    pictures.file("MV_Broken.png", asText(pngClaiming(40, 30, {0x78, 0x9C, 0xFF, 0xFF, 0xFF})));
    Sprite* s = addSprite("MV_Broken.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 30)) << "the size comes from the header";
    frames(2);
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    // The sprite was given its texture before the failure, so what it draws has to be redirected
    // to the shared placeholder.
    EXPECT_EQ(s->getTexture()->drawTexture(), TextureCache::getInstance()->placeholder());
    ASSERT_EQ(linesNaming("MV_Broken.png"), 1u);
    EXPECT_NE(logs.lines[0].find("TextureCache: [MV_Broken.png] could not be decoded: "), std::string::npos);
    EXPECT_FALSE(TextureCache::getInstance()->isLoaded("MV_Broken.png"));
}

TEST_F(PictureTest, EmbeddedTiffIsTakenOnlyWhereAskedForAndItsSizeIsCheckedToo) {
    // A little-endian TIFF header whose first directory claims 20000 x 20000 pixels.
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 4, 0};
    // Width and height 20000, one strip at offset 8 of 4 bytes (tags in rising order, as LONGs).
    const std::pair<uint16_t, uint32_t> tags[] = {{256, 20000}, {257, 20000}, {273, 8}, {279, 4}};
    // Each directory entry takes 12 bytes, low byte first: tag (2), type 4 for LONG (2), count 1
    // (4), value (4). Width 20000 ends in 20 4E 00 00.
    for (const auto& [tag, value] : tags) {
        const uint8_t entry[12] = {static_cast<uint8_t>(tag),
                                   static_cast<uint8_t>(tag >> 8),
                                   4,
                                   0,
                                   1,
                                   0,
                                   0,
                                   0,
                                   static_cast<uint8_t>(value),
                                   static_cast<uint8_t>(value >> 8),
                                   static_cast<uint8_t>(value >> 16),
                                   static_cast<uint8_t>(value >> 24)};
        tiff.insert(tiff.end(), entry, entry + 12);
    }
    // A next-directory offset of zero ends the list of directories.
    tiff.insert(tiff.end(), {0, 0, 0, 0});
    TextureCache* cache = TextureCache::getInstance();
    std::string why;
    // The same bytes are offered twice. Under Png the format is turned down before size matters;
    // under PngOrTiff the header is read and the size check answers, with the 4096 limit since no
    // other was set.
    EXPECT_EQ(cache->addImageFromMemory(tiff, "as a picture file", PictureFormats::Png, &why), nullptr);
    EXPECT_EQ(why, "could not be decoded: not a PNG picture");
    EXPECT_EQ(cache->addImageFromMemory(tiff, "embedded", PictureFormats::PngOrTiff, &why), nullptr);
    EXPECT_EQ(why, "refused: 20000 x 20000 pixels, wider or taller than the largest texture (4096 pixels)");
}

TEST_F(PictureTest, PicturesAskedForInOneFrameShareAPageAndKeepTheirSizes) {
    // The first three have alpha below 255 and the last two are fully opaque. The i < 3 test
    // further down relies on this order, and so do indexes 0 and 3 as samples of the two groups.
    const struct {
        const char* name;
        int w, h;
        Color4B colour;
    } wanted[] = {
        {"MV_Lips1.png", 30, 20, {255, 0, 0, 128}},   {"MV_Blush1.png", 12, 50, {0, 255, 0, 255 / 2}},
        {"MV_Hair1.png", 64, 64, {0, 0, 255, 64}},    {"MS_background.png", 100, 80, {10, 20, 30, 255}},
        {"Levelbg.png", 90, 70, {200, 100, 50, 255}},
    };
    std::vector<Sprite*> sprites;
    for (const auto& p : wanted) {
        pictures.picture(p.name, p.w, p.h, p.colour);
        sprites.push_back(addSprite(p.name));
        EXPECT_EQ(sprites.back()->getContentSize(), Size(static_cast<float>(p.w), static_cast<float>(p.h)));
    }
    // Every sprite is added before this first frame, so the pictures are waiting together and can
    // be packed together.
    frames(1);
    Texture* translucent = sprites[0]->getTexture()->drawTexture();
    Texture* opaque = sprites[3]->getTexture()->drawTexture();
    EXPECT_NE(translucent, opaque);
    for (size_t i = 0; i < sprites.size(); ++i) {
        Texture* picture = sprites[i]->getTexture();
        SCOPED_TRACE(wanted[i].name);
        EXPECT_EQ(picture->drawTexture(), i < 3 ? translucent : opaque);
        EXPECT_EQ(picture->pageRect().size,
                  Size(static_cast<float>(wanted[i].w), static_cast<float>(wanted[i].h)));
        EXPECT_EQ(sprites[i]->getTextureRect().size, picture->contentSize());
        // The page holds the picture (premultiplied) in its rectangle and repeats its edge around it.
        const Texture* page = picture->drawTexture();
        ASSERT_NE(page->pixels(), nullptr) << "no GPU: the decoded page stays";
        const Rect r = picture->pageRect();
        const Color4B c = wanted[i].colour;
        // Adding 127 before dividing by 255 rounds to the nearest value: red 255 at alpha 128
        // gives (32640 + 127) / 255 = 128.
        const std::vector<uint8_t> premultiplied = {static_cast<uint8_t>((c.r * c.a + 127) / 255),
                                                    static_cast<uint8_t>((c.g * c.a + 127) / 255),
                                                    static_cast<uint8_t>((c.b * c.a + 127) / 255), c.a};
        // Three samples: the first pixel inside, the one diagonally up and left of it, and the one
        // just past the right end of the last row. For a 30 x 20 picture the last is at origin +
        // (30, 19).
        for (Vec2 at : {r.origin, Vec2{r.origin.x - 1, r.origin.y - 1},
                        Vec2{r.origin.x + r.size.width, r.origin.y + r.size.height - 1}}) {
            // Rows follow each other without padding, four bytes a pixel.
            const uint8_t* px =
                page->pixels() +
                (static_cast<size_t>(at.y) * static_cast<size_t>(page->width()) + static_cast<size_t>(at.x)) *
                    4;
            EXPECT_EQ(std::vector<uint8_t>(px, px + 4), premultiplied) << at.x << ", " << at.y;
        }
    }
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(translucent->isOpaque());
    // Five sprites, but those sharing a page were added one after another, so the page changes
    // once while drawing.
    EXPECT_EQ(countBatches(director->getRenderQueue()), 2u) << "one batch a page";
    EXPECT_EQ(TextureCache::getInstance()->usage().pages, 2u);
}

TEST_F(PictureTest, AfterASceneChangeOnlyWhatTheNewScreenShowsIsHeld) {
    // Equal alpha puts these pictures in the translucent group, so page sharing depends on when
    // they are shown and not on opacity.
    for (const char* name : {"MS_a.png", "MS_b.png", "Shared.png", "LV_c.png"})
        pictures.picture(name, 40, 40, {100, 100, 100, 200});
    pictures.picture("LV_tiny.png", 4, 4, {1, 2, 3, 200});
    for (const char* name : {"MS_a.png", "MS_b.png", "Shared.png"})
        addSprite(name);
    frames(1);
    TextureCache* cache = TextureCache::getInstance();
    // Kept to compare addresses later; it is not dereferenced after the scene change, when the
    // page may be gone.
    Texture* firstPage = cache->getTextureForKey("Shared.png")->drawTexture();

    auto next = Scene::create();
    // Held by reference because this sprite moves to a third scene below and must outlive its
    // removal from this one.
    RefPtr<Sprite> shared = Sprite::create("Shared.png");
    next->addChild(shared);
    next->addChild(Sprite::create("LV_c.png"));
    RefPtr<Sprite> tiny = Sprite::create("LV_tiny.png");
    next->addChild(tiny);
    director->replaceScene(next);
    frames(2);

    EXPECT_EQ(cache->pictureFiles(), (std::vector<std::string>{"LV_c.png", "LV_tiny.png", "Shared.png"}));
    // The first page went with the pictures only the first scene showed; what the new one
    // shares with it was packed again beside its own pictures.
    Texture* page = shared->getTexture()->drawTexture();
    EXPECT_NE(page, firstPage);
    EXPECT_EQ(cache->getTextureForKey("LV_c.png")->drawTexture(), page);
    EXPECT_EQ(tiny->getTexture()->drawTexture(), page);
    const TextureCache::Usage u = cache->usage();
    EXPECT_EQ(u.count, 3u);
    // Two 40 x 40 pictures and one 4 x 4 make 3216 pixels, or 12864 bytes. The upper bound allows
    // a tenth more for borders and unused space, 14150 bytes, plus the placeholder.
    const size_t shown = (2 * 40 * 40 + 4 * 4) * 4;
    EXPECT_GE(u.cpuBytes, shown);
    EXPECT_LE(u.cpuBytes, shown * 11 / 10 + TextureCache::getInstance()->placeholder()->byteSize());
    // front() is evaluated only when the check fails, which means there is a line to show.
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();

    // A page that loses only a sliver of what it holds stays as it is: nothing is decoded again.
    tiny->removeFromParent();
    // Dropping the last reference held here lets the picture go. It was 16 of the page's 3216
    // picture pixels, about half a percent, whereas the first change cost its page two of three
    // equal pictures.
    tiny.reset();
    auto last = Scene::create();
    shared->removeFromParent();
    last->addChild(shared);
    last->addChild(Sprite::create("LV_c.png"));
    director->replaceScene(last);
    frames(2);
    EXPECT_EQ(cache->pictureFiles(), (std::vector<std::string>{"LV_c.png", "Shared.png"}));
    // The same page address as before shows that the two remaining pictures were not packed again.
    EXPECT_EQ(shared->getTexture()->drawTexture(), page);
}

} // namespace
} // namespace engine::testing
