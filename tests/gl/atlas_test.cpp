// Pictures packed into shared pages on a real GPU: they draw as they would alone (edges,
// sub-rectangles, own programs, canvases), the decoded copy goes after upload and comes back
// for a new context, and the GPU's texture size limit is the decoder's.
#include <cmath>

#include "SpriteWithHue.h"
#include "engine/base/log.h"
#include "engine/picture_folder.h"
#include "engine/platform_support.h"
#include "engine/scene/canvas.h"
#include "engine/scene/sprite.h"
#include "gl_fixture.h"

using namespace engine;
using salon_test::near;

namespace {

// The first bytes of a PNG of w x h pixels: its signature and header chunk.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string png = "\x89PNG\r\n\x1a\n";
    auto put = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xFF);
    };
    put(13);
    png += "IHDR";
    put(w);
    put(h);
    png += std::string("\x08\x06\x00\x00\x00", 5);
    put(0); // the checksum is not read
    return png;
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

class AtlasTest : public salon_test::GLFixture {
protected:
    /// Sprites from files asked for in one frame, so they share a page.
    RefPtr<Sprite> sprite(const std::string& file, Vec2 at, float scale = 1) {
        auto s = Sprite::create(file);
        s->setPosition(at);
        s->setScale(scale);
        scene_->addChild(s);
        return s;
    }
    engine::testing::PictureFolder pictures;
    salon_test::LogCapture logs;
};

TEST_F(AtlasTest, APictureInAPageDrawsAsItWouldAloneUpToItsEdges) {
    // Red and green side by side in one page; red drawn at 8 times its size, so that filtering
    // reads right up to its edge. Alone, a clamped texture repeats the edge: so must the page.
    pictures.picture("red.png", 6, 6, kRed);
    pictures.picture("green.png", 6, 6, kGreen);
    pictures.picture("blue.png", 6, 6, kBlue);
    auto red = sprite("red.png", {50, 50}, 8);
    auto green = sprite("green.png", {5, 5});
    sprite("blue.png", {95, 5});
    frame();
    ASSERT_EQ(red->getTexture()->drawTexture(), green->getTexture()->drawTexture());
    for (float d : {-23.9f, -20.0f, 0.0f, 20.0f, 23.9f}) {
        EXPECT_TRUE(near(pixelAt(50 + d, 50), kRed, 0)) << d;
        EXPECT_TRUE(near(pixelAt(50, 50 + d), kRed, 0)) << d;
    }
    EXPECT_TRUE(near(pixelAt(50, 75), kBlack)) << "nothing drawn beyond it";
    EXPECT_EQ(renderer_->drawCalls(), 1u) << "three sprites of one page in one draw call";
}

TEST_F(AtlasTest, SubRectanglesHueSpritesAndCanvasesReadTheirPartOfThePage) {
    // A red picture with a blue neighbour in its page.
    pictures.picture("neighbour.png", 20, 20, kBlue);
    pictures.picture("red.png", 20, 20, kRed);
    auto part = Sprite::create("red.png", Rect{10, 10, 10, 10}); // its bottom-right quarter
    part->setPosition(25, 75);
    part->setScale(2);
    scene_->addChild(part);
    sprite("neighbour.png", {90, 10});
    auto hued = SpriteWithHue::create("red.png");
    hued->setPosition(75, 75);
    hued->setHue(2.0f * 3.14159265f / 3.0f); // a third of a turn: red becomes green
    scene_->addChild(hued);
    frame();
    ASSERT_EQ(hued->getTexture()->drawTexture(), part->getTexture()->drawTexture());
    ASSERT_NE(hued->getTexture()->drawTexture(), hued->getTexture()) << "drawn from a page";
    EXPECT_TRUE(near(pixelAt(25, 75), kRed));
    EXPECT_TRUE(near(pixelAt(16, 66), kRed));
    EXPECT_TRUE(near(pixelAt(25, 86), kBlack)) << "only the quarter is drawn";
    EXPECT_TRUE(near(pixelAt(75, 75), kGreen, 8));
    EXPECT_TRUE(near(pixelAt(66, 84), kGreen, 8));

    // A canvas draws the page's picture where it would draw the picture alone.
    auto canvas = Canvas::create(40, 40);
    auto stamp = Sprite::create("neighbour.png");
    stamp->setPosition(20, 20);
    canvas->begin();
    canvas->drawNode(stamp.get());
    canvas->end();
    canvas->flush();
    const std::vector<uint8_t> px = renderer_->readTexturePixels(*canvas->getTexture());
    ASSERT_EQ(px.size(), 40u * 40 * 4);
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[static_cast<size_t>((39 - y) * 40 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(at(11, 11), kBlue));
    EXPECT_TRUE(near(at(28, 28), kBlue));
    EXPECT_TRUE(near(at(5, 5), {0, 0, 0, 0}));
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

TEST_F(AtlasTest, TheDecodedCopyGoesAfterUploadAndComesBackForANewContext) {
    pictures.picture("red.png", 10, 10, kRed);
    pictures.picture("green.png", 10, 10, kGreen);
    sprite("red.png", {30, 50});
    sprite("green.png", {70, 50});
    frame();
    TextureCache::Usage u = TextureCache::getInstance()->usage();
    EXPECT_EQ(u.cpuBytes, 0u);
    EXPECT_GE(u.gpuBytes, 2u * 10 * 10 * 4);

    // A new renderer, as after a lost context (the old one goes first, with its context's
    // objects): every texture is uploaded afresh.
    Director::getInstance()->setRenderer(nullptr);
    auto renderer = std::make_unique<GLRenderer>();
    renderer->setSurfaceSize(kSurfaceW, kSurfaceH);
    renderer_ = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
    frame();
    EXPECT_TRUE(near(pixelAt(30, 50), kRed));
    EXPECT_TRUE(near(pixelAt(70, 50), kGreen));
    EXPECT_EQ(TextureCache::getInstance()->usage().cpuBytes, 0u) << "decoded again, uploaded, dropped";
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

// A host makes the new renderer before the director drops the old one: the old one, going,
// must not touch the programs and textures it let go of meanwhile (it read freed memory).
TEST_F(AtlasTest, ARendererMadeBeforeTheOldOneGoesTakesOver) {
    pictures.picture("red.png", 10, 10, kRed);
    auto red = sprite("red.png", {30, 50});
    frame();
    auto renderer = std::make_unique<GLRenderer>();
    renderer->setSurfaceSize(kSurfaceW, kSurfaceH);
    GLRenderer* next = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    renderer_ = next;
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
    frame();
    EXPECT_TRUE(near(pixelAt(30, 50), kRed));
    red->removeFromParent();
    red.reset();
    pictures.picture("green.png", 10, 10, kGreen);
    sprite("green.png", {70, 50});
    frame();
    EXPECT_TRUE(near(pixelAt(70, 50), kGreen));
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

TEST_F(AtlasTest, TheLargestTextureIsTheGPUsAndAFailedUploadIsLogged) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    EXPECT_EQ(Texture::maxSize(), max);
    // A picture one pixel wider than that is refused by its header (the pixel budget allows it).
    ASSERT_LE(static_cast<size_t>(max + 1) * 2, kMaxPicturePixels);
    pictures.file("wide.png", pngHeader(max + 1, 2));
    auto wide = Sprite::create("wide.png");
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(
        logs.lines[0].find("TextureCache: [wide.png] refused: " + std::to_string(max + 1) + " x 2 pixels"),
        std::string::npos)
        << logs.lines[0];
    EXPECT_TRUE(wide->getTexture()->isPlaceholder());
    logs.lines.clear();

    // A texture past the limit that reaches the GPU all the same: the upload fails, and says so.
    auto tooWide = Texture::createEmpty(max + 1, 1, "too wide");
    auto s = Sprite::createWithTexture(tooWide.get());
    s->setPosition(50, 50);
    scene_->addChild(s);
    frame();
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("GLRenderer: picture [too wide] of " + std::to_string(max + 1) +
                                 " x 1 pixels could not be uploaded (GL error 0x501)"),
              std::string::npos)
        << logs.lines[0];
}

} // namespace
