// The canvas on a real GPU: nodes drawn into it, erasing strokes, clearing, and showing it.
#include "engine/scene/canvas.h"
#include "engine/scene/sprite.h"
#include "gl_fixture.h"

using namespace engine;
using salon_test::near;

namespace {

constexpr Color4B kClear{0, 0, 0, 0}, kRed{255, 0, 0, 255};

class CanvasTest : public salon_test::GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        canvas_ = Canvas::create(100, 100);
        ASSERT_TRUE(canvas_);
        canvas_->setPosition(50, 50); // centred: covers the design area
    }
    void TearDown() override {
        canvas_.reset();
        GLFixture::TearDown();
    }
    /// The canvas pixel at a canvas point (origin bottom left).
    Color4B canvasAt(int x, int y) {
        const auto px = renderer_->readTexturePixels(*canvas_->getTexture());
        if (px.empty()) return {1, 2, 3, 4};
        const uint8_t* p = &px[static_cast<size_t>((99 - y) * 100 + x) * 4]; // first row: the top
        return {p[0], p[1], p[2], p[3]};
    }
    RefPtr<Canvas> canvas_;
};

TEST_F(CanvasTest, ANodeIsDrawnAsItIsAndShownRightSideUp) {
    auto red = solid(10, 20, kRed, "red");
    auto s = Sprite::createWithTexture(red.get());
    s->setPosition(20, 70);
    s->setOpacity(128);
    canvas_->begin();
    canvas_->drawNode(s.get());
    canvas_->end();
    s->setPosition(80, 20); // moved after drawing: the canvas keeps what it got
    s->setOpacity(255);
    canvas_->flush();

    EXPECT_TRUE(near(canvasAt(20, 70), {128, 0, 0, 128})); // premultiplied
    EXPECT_TRUE(near(canvasAt(20, 78), {128, 0, 0, 128}));
    EXPECT_TRUE(near(canvasAt(20, 82), kClear));
    EXPECT_TRUE(near(canvasAt(80, 20), kClear));
    EXPECT_TRUE(near(canvasAt(50, 50), kClear)); // it started transparent

    scene_->addChild(canvas_);
    frame();
    EXPECT_TRUE(near(pixelAt(20, 78), {128, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(20, 58), {0, 0, 0, 255}));
}

TEST_F(CanvasTest, AStrokeOfErasingStampsClearsOnlyUnderWhiteOpaquePixels) {
    // The stamp: left half white and opaque, right half transparent.
    std::vector<uint8_t> px(10 * 10 * 4, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x)
            std::fill_n(&px[static_cast<size_t>(y * 10 + x) * 4], 4, uint8_t{255});
    }
    auto stampPicture = Texture::createFromStraightRGBA(10, 10, px.data(), "stamp");
    canvas_->clear(0.0f, 0.0f, 1.0f, 1.0f);
    canvas_->begin();
    for (int i = 0; i <= 20; ++i) {
        // A new short-lived sprite per point, as a finger's stroke makes them.
        auto stamp = Sprite::createWithTexture(stampPicture.get());
        stamp->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_COLOR});
        stamp->setPosition(30.0f + static_cast<float>(i), 50.0f);
        canvas_->drawNode(stamp.get());
    }
    canvas_->end();
    EXPECT_GT(stampPicture->referenceCount(), 1); // the queued stamps keep their picture
    canvas_->flush();
    EXPECT_EQ(stampPicture->referenceCount(), 1);

    // White halves cover x 25..50; transparent halves alone cover 50..55.
    for (int x : {26, 35, 49})
        EXPECT_TRUE(near(canvasAt(x, 50), kClear)) << "x " << x;
    for (int x : {51, 54, 60})
        EXPECT_TRUE(near(canvasAt(x, 50), {0, 0, 255, 255})) << "x " << x;
    EXPECT_TRUE(near(canvasAt(35, 56), {0, 0, 255, 255})); // above the stroke

    scene_->addChild(canvas_);
    frame();
    EXPECT_TRUE(near(pixelAt(35, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(52, 50), {0, 0, 255, 255}));
}

TEST_F(CanvasTest, ClearFillsEverythingAndDropsWhatWasQueuedBefore) {
    auto red = solid(100, 100, kRed, "red");
    auto s = Sprite::createWithTexture(red.get());
    s->setPosition(50, 50);
    canvas_->begin();
    canvas_->drawNode(s.get());
    canvas_->end();
    canvas_->clear(0, 1, 0, 1);
    canvas_->flush();
    EXPECT_TRUE(near(canvasAt(50, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(canvasAt(0, 99), {0, 255, 0, 255}));

    canvas_->begin();
    canvas_->drawNode(s.get());
    canvas_->end();
    canvas_->flush();
    EXPECT_TRUE(near(canvasAt(99, 0), kRed));
    canvas_->clear(0, 0, 0, 0);
    // Not flushed by hand: showing the canvas executes what is queued first.
    scene_->addChild(canvas_);
    frame();
    EXPECT_FALSE(canvas_->hasPendingDrawing());
    EXPECT_TRUE(near(canvasAt(50, 50), kClear));
    EXPECT_TRUE(near(pixelAt(50, 50), {0, 0, 0, 255}));
}

} // namespace
