// Sprites and colour layers on a real GL ES 2.0 surface: placement, orientation, opacity,
// global z-order.
#include <cmath>
#include <string>

#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "gl_fixture.h"

using namespace engine;
using salon_test::near;

namespace {

// Fully opaque, so a sprite drawn at full opacity shows exactly its texture's colour, and no two
// of the four can be confused when a quadrant lands in the wrong corner.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
// What the tests expect where no sprite or layer has drawn.
constexpr Color4B kBlack{0, 0, 0, 255};

// Each test builds nodes under scene_, calls frame() to draw them, then reads single points with
// pixelAt, whose y grows upwards.
class SpriteDrawTest : public salon_test::GLFixture {
protected:
    // 20 x 20 points: top-left red, top-right green, bottom-left blue, bottom-right white.
    RefPtr<Texture> quadrants() {
        std::vector<uint8_t> px(20 * 20 * 4);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                // Rows run from the top of the picture downwards, so y < 10 is the upper half:
                // (12, 3) is green and (12, 15) is white. Screen y runs the other way, which is
                // why a vertically swapped upload would show up in the tests.
                const Color4B c = y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kWhite);
                uint8_t* p = &px[static_cast<size_t>(y * 20 + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        return Texture::createFromStraightRGBA(20, 20, px.data(), "quadrants");
    }
};

// One row of the table: the sprite's settings, then the result worked out by hand. The box is the
// one left after scaling and rotating about the anchor, and the colours are named by their corner
// on screen, not in the picture.
struct Placement {
    const char* name;
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    bool flipX, flipY;
    // Expected box on screen and the colours of its quadrants (top-left, top-right,
    // bottom-left, bottom-right).
    float left, bottom, right, top;
    Color4B tl, tr, bl, br;
};

// The expected boxes follow from the 20 x 20 size. "corner anchor, scaled" starts at (10, 10) and
// measures 20 * 2 by 20 * 1.5, so it ends at (50, 40). At -90 about (30, 30) the width turns
// upwards and the height to the left, giving x 10..30 and y 30..50.
TEST_F(SpriteDrawTest, LandsWherePositionAnchorScaleAndRotationSay) {
    const Placement cases[] = {
        {"centred",
         {50, 50},
         {0.5f, 0.5f},
         1,
         1,
         0,
         false,
         false,
         40,
         40,
         60,
         60,
         kRed,
         kGreen,
         kBlue,
         kWhite},
        {"corner anchor, scaled",
         {10, 10},
         {0, 0},
         2,
         1.5f,
         0,
         false,
         false,
         10,
         10,
         50,
         40,
         kRed,
         kGreen,
         kBlue,
         kWhite},
        {"top-right anchor",
         {90, 80},
         {1, 1},
         1,
         1,
         0,
         false,
         false,
         70,
         60,
         90,
         80,
         kRed,
         kGreen,
         kBlue,
         kWhite},
        // Clockwise: the top-left quadrant turns to the top right.
        {"rotated 90",
         {50, 50},
         {0.5f, 0.5f},
         1,
         1,
         90,
         false,
         false,
         40,
         40,
         60,
         60,
         kBlue,
         kRed,
         kWhite,
         kGreen},
        {"rotated -90 about a corner",
         {30, 30},
         {0, 0},
         1,
         1,
         -90,
         false,
         false,
         10,
         30,
         30,
         50,
         kGreen,
         kWhite,
         kRed,
         kBlue},
        {"mirrored in x",
         {50, 50},
         {0.5f, 0.5f},
         1,
         1,
         0,
         true,
         false,
         40,
         40,
         60,
         60,
         kGreen,
         kRed,
         kWhite,
         kBlue},
        {"mirrored in y",
         {50, 50},
         {0.5f, 0.5f},
         1,
         1,
         0,
         false,
         true,
         40,
         40,
         60,
         60,
         kBlue,
         kWhite,
         kRed,
         kGreen},
        {"negative scale",
         {50, 50},
         {0.5f, 0.5f},
         -1,
         1,
         0,
         false,
         false,
         40,
         40,
         60,
         60,
         kGreen,
         kRed,
         kWhite,
         kBlue},
    };
    auto tex = quadrants();
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the previous case's sprite would stay on screen and colour the points
        // expected to be black.
        scene_->removeAllChildren();
        auto s = Sprite::createWithTexture(tex.get());
        s->setPosition(c.position);
        s->setAnchorPoint(c.anchor);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        scene_->addChild(s);
        frame();

        // Corners are sampled 2 points inside the box, clear of its edges and well within a
        // quadrant, the smallest being 10 points wide. For "centred" the top-left sample is (42,
        // 58).
        const float w = c.right - c.left, h = c.top - c.bottom, in = 2.0f;
        EXPECT_TRUE(near(pixelAt(c.left + in, c.top - in), c.tl));
        EXPECT_TRUE(near(pixelAt(c.right - in, c.top - in), c.tr));
        EXPECT_TRUE(near(pixelAt(c.left + in, c.bottom + in), c.bl));
        EXPECT_TRUE(near(pixelAt(c.right - in, c.bottom + in), c.br));
        // Just outside each edge: nothing drawn.
        EXPECT_TRUE(near(pixelAt(c.left - 1, c.bottom + h / 2), kBlack));
        EXPECT_TRUE(near(pixelAt(c.right + 1, c.bottom + h / 2), kBlack));
        EXPECT_TRUE(near(pixelAt(c.left + w / 2, c.bottom - 1), kBlack));
        EXPECT_TRUE(near(pixelAt(c.left + w / 2, c.top + 1), kBlack));
    }
}

// Three sources of opacity over black: a parent's, a layer colour's alpha and a texture's alpha.
// Each expected channel is 255 * alpha / 255, so 128, 64 and 128.
TEST_F(SpriteDrawTest, DisplayedOpacityOfSpritesAndColourLayers) {
    auto red = solid(10, 10, kRed, "red");
    auto parent = Node::create();
    // Needed for the parent's 128 to reach the child; otherwise the red would draw at full
    // strength.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    scene_->addChild(parent);
    auto s = Sprite::createWithTexture(red.get());
    s->setPosition(20, 20);
    parent->addChild(s); // 128 through the cascade
    auto layer = ColorLayer::create({0, 0, 255, 64}, 20, 20);
    // The position is the layer's lower-left corner, so it spans 60..80 and (70, 70) is its
    // middle.
    layer->setPosition(60, 60);
    scene_->addChild(layer);
    // Straight colour with alpha 128. Applying the alpha both at upload and at blending would
    // leave about 64 instead of 128.
    auto translucent = solid(10, 10, {0, 255, 0, 128}, "half green");
    auto g = Sprite::createWithTexture(translucent.get());
    g->setPosition(20, 80);
    scene_->addChild(g);
    frame();
    EXPECT_TRUE(near(pixelAt(20, 20), {128, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(70, 70), {0, 0, 64, 255}));
    EXPECT_TRUE(near(pixelAt(20, 80), {0, 128, 0, 255})); // the picture's own alpha, premultiplied
}

// By tree order alone the red sprite would be drawn first, under its parent's local z of -5, and
// the veil would hide it.
TEST_F(SpriteDrawTest, GlobalZOrderDrawsOverEverything) {
    auto red = solid(20, 20, kRed, "red"), green = solid(20, 20, kGreen, "green");
    auto top = Sprite::createWithTexture(red.get());
    top->setPosition(50, 50);
    top->setGlobalZOrder(10000);
    auto deep = Node::create();
    deep->addChild(top);
    scene_->addChild(deep, -5);
    // Later in the tree and higher in local z, but global z 0.
    auto cover = Sprite::createWithTexture(green.get());
    cover->setPosition(50, 50);
    // Now covers 30..70, so (50, 35) lies inside the green but outside the red's 40..60. Blue
    // there also shows that local z 200 draws over 100.
    cover->setScale(2);
    scene_->addChild(cover, 100);
    auto veil = ColorLayer::create({0, 0, 255, 255});
    scene_->addChild(veil, 200);
    frame();
    EXPECT_TRUE(near(pixelAt(50, 50), kRed));
    EXPECT_TRUE(near(pixelAt(50, 35), kBlue)); // outside the red sprite: the veil
}

// The 10 x 10 part at scale 2 fills 40..60. Had the whole picture been drawn it would reach 70,
// and (50, 62) would not be black.
TEST_F(SpriteDrawTest, ASubRectangleOfAPictureShowsOnlyThatPart) {
    auto tex = quadrants();
    // The bottom-right 10 x 10 (white) of the picture, as an atlas page would hand it out.
    auto s = Sprite::createWithTexture(tex.get(), Rect{10, 10, 10, 10});
    s->setPosition(50, 50);
    s->setScale(2);
    scene_->addChild(s);
    frame();
    EXPECT_TRUE(near(pixelAt(42, 42), kWhite));
    EXPECT_TRUE(near(pixelAt(58, 58), kWhite));
    EXPECT_TRUE(near(pixelAt(50, 62), kBlack));
}

TEST_F(SpriteDrawTest, TheContextIsGLES20) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current, and building a std::string from null is
    // undefined.
    ASSERT_NE(version, nullptr);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that leaves the driver's own text after the version free.
    EXPECT_EQ(std::string(version).rfind("OpenGL ES 2.0", 0), 0u) << version;
}

} // namespace
