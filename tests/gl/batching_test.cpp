// Batching: one draw call per batch of quads sharing texture, program state and blend function,
// as few as give the picture that drawing them one by one gives.
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "gl_fixture.h"

using namespace engine;
using salon_test::near;

namespace {

class BatchingTest : public salon_test::GLFixture {
protected:
    // Sprites of 4 x 4 points in a row at y = 50, one a letter: a (red), b (green), x (b at
    // scale 0), y (b squeezed flat across); `step` points apart (below 4 they overlap).
    void lay(const char* order, float step) {
        scene_->removeAllChildren();
        float x = 5;
        for (const char* p = order; *p; ++p, x += step) {
            auto s = Sprite::createWithTexture(*p == 'a' ? a_.get() : b_.get());
            s->setPosition(x, 50);
            if (*p == 'x') s->setScale(0);
            if (*p == 'y') s->setScaleX(0);
            scene_->addChild(s);
        }
        frame();
    }
    static Color4B colourOf(char letter) {
        return letter == 'a'   ? Color4B{255, 0, 0, 255}
               : letter == 'b' ? Color4B{0, 255, 0, 255}
                               : Color4B{0, 0, 0, 255};
    }

    RefPtr<Texture> a_ = solid(4, 4, {255, 0, 0, 255}, "a"), b_ = solid(4, 4, {0, 255, 0, 255}, "b");
};

TEST_F(BatchingTest, PicturesAreDrawnTogetherWhereverTheOrderBetweenThemDoesNotShow) {
    // Overlapping neighbours keep their order, and so their draw calls; pictures that overlap
    // nothing drawn between them share one draw call with the others of their texture.
    const struct {
        const char* order;
        float step;
        uint32_t drawCalls;
    } cases[] = {
        {"aaaaaaa", 3, 1}, {"aabbaab", 3, 4}, {"aabbaab", 10, 2},
        {"abab", 3, 4},    {"abab", 10, 2},   {"ab", 10, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + std::to_string(c.step));
        lay(c.order, c.step);
        EXPECT_EQ(renderer_->drawCalls(), c.drawCalls);
        EXPECT_EQ(countBatches(Director::getInstance()->getRenderQueue()), c.drawCalls);
        float x = 5;
        for (const char* p = c.order; *p; ++p, x += c.step) {
            // Its centre shows it; where it overlaps the one before, it lies on top.
            EXPECT_TRUE(near(pixelAt(x, 50), colourOf(*p))) << "at " << x;
            if (p != c.order && c.step < 4) {
                EXPECT_TRUE(near(pixelAt(x - 1.5f, 50), colourOf(*p))) << "at " << x;
            }
        }
    }

    // A blend function change splits a run of overlapping pictures too.
    scene_->removeAllChildren();
    for (int i = 0; i < 3; ++i) {
        auto s = Sprite::createWithTexture(a_.get());
        s->setPosition(10.0f + 3.0f * static_cast<float>(i), 20);
        if (i == 1) s->setBlendFunc(BlendFunc::additive());
        scene_->addChild(s);
    }
    frame();
    EXPECT_EQ(renderer_->drawCalls(), 3u);
}

TEST_F(BatchingTest, NodesThatDrawNothingCostNoDrawCallAndHideNothing) {
    // Hidden items at scale 0 stand on the shown ones in a panel: they cover no pixel, so they
    // must not cost draw calls, nor keep the pictures around them apart. All stand on one spot.
    const struct {
        const char* order;
        uint32_t drawCalls;
    } cases[] = {
        {"axa", 1}, {"xxaxyxa", 1}, {"axxb", 2}, {"xxx", 0}, {"axbxa", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        lay(c.order, 0);
        EXPECT_EQ(renderer_->drawCalls(), c.drawCalls);
        EXPECT_EQ(countBatches(Director::getInstance()->getRenderQueue()), c.drawCalls);
        const std::string shown = c.order;
        const size_t top = shown.find_last_of("ab");
        EXPECT_TRUE(near(pixelAt(5, 50), colourOf(top == std::string::npos ? 'x' : shown[top])));
    }
}

TEST_F(BatchingTest, PicturesWhollyOffTheScreenCostNoDrawCall) {
    // Tools parked off the screen (blue, a picture nothing else on the screen shows), a band
    // just below it: nothing of them shows.
    auto blue = solid(4, 4, {0, 0, 255, 255}, "blue");
    const struct {
        float x, y;
        Texture* picture;
    } sprites[] = {
        {50, 50, a_.get()}, {-10, 50, blue.get()}, {50, 110, blue.get()}, {30, -2.5f, b_.get()},
        {50, 50, a_.get()}, {30, -1.5f, b_.get()}, {101, 50, b_.get()},
    };
    for (const auto& p : sprites) {
        auto s = Sprite::createWithTexture(p.picture);
        s->setPosition(p.x, p.y);
        scene_->addChild(s);
    }
    frame();
    // The reds together, and the greens reaching in over the bottom and the right edges.
    EXPECT_EQ(renderer_->drawCalls(), 2u);
    EXPECT_EQ(countBatches(Director::getInstance()->getRenderQueue(), {kDesign, kDesign}), 2u);
    EXPECT_EQ(countBatches(Director::getInstance()->getRenderQueue()), 3u) << "anywhere, the blues count";
    EXPECT_TRUE(near(pixelAt(50, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(99.5f, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(30, 0.2f), {0, 255, 0, 255}));
}

TEST_F(BatchingTest, APictureMayPassBetweenThePicturesOfALaterBatch) {
    // Two greens stand left and right of where the second red goes: it overlaps neither, so it
    // joins the first red although the greens together span across it. Then a green and a red
    // on it: that red must come after the greens.
    struct Placed {
        float x;
        char letter;
    };
    const struct {
        std::vector<Placed> sprites;
        uint32_t drawCalls;
    } cases[] = {
        {{{85, 'a'}, {5, 'b'}, {45, 'b'}, {25, 'a'}}, 2},
        {{{85, 'a'}, {5, 'b'}, {45, 'b'}, {25, 'a'}, {65, 'b'}, {66, 'a'}}, 3},
    };
    for (const auto& c : cases) {
        scene_->removeAllChildren();
        for (const Placed& p : c.sprites) {
            auto s = Sprite::createWithTexture(p.letter == 'a' ? a_.get() : b_.get());
            s->setPosition(p.x, 50);
            scene_->addChild(s);
        }
        frame();
        EXPECT_EQ(renderer_->drawCalls(), c.drawCalls);
        EXPECT_EQ(countBatches(Director::getInstance()->getRenderQueue()), c.drawCalls);
        // Each shows where no other lies; the last red lies on the green before it.
        for (const Placed& p : c.sprites) {
            EXPECT_TRUE(near(pixelAt(p.x + (p.letter == 'a' ? 1.5f : -1.5f), 50), colourOf(p.letter)))
                << "at " << p.x;
        }
    }
    EXPECT_TRUE(near(pixelAt(65.5f, 50), colourOf('a')));
}

TEST_F(BatchingTest, MoreQuadsThanSixteenBitIndicesReachAreSplitAcrossDrawCalls) {
    // 20,000 solid quads of one state: 16,384 fit one ES 2.0 draw call, the rest need a second.
    const int n = 20000;
    for (int i = 0; i < n - 1; ++i) {
        auto l = ColorLayer::create({0, 0, 255, 255}, 1, 1);
        l->setPosition(static_cast<float>(i % 50), 0);
        scene_->addChild(l);
    }
    auto last = ColorLayer::create({255, 255, 0, 255}, 10, 10);
    last->setPosition(80, 80);
    scene_->addChild(last);
    frame();
    EXPECT_EQ(renderer_->drawCalls(), 2u);
    EXPECT_EQ(renderer_->quadsDrawn(), static_cast<uint32_t>(n));
    EXPECT_TRUE(near(pixelAt(85, 85), {255, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(10, 0.5f), {0, 0, 255, 255}));
}

} // namespace
