// Batching: one draw call per run of quads sharing texture, program state and blend function.
#include "engine/render/renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "gl_fixture.h"

using namespace engine;
using salon_test::near;

namespace {

class BatchingTest : public salon_test::GLFixture {};

TEST_F(BatchingTest, EachTextureChangeCostsOneDrawCall) {
    auto a = solid(4, 4, {255, 0, 0, 255}, "a"), b = solid(4, 4, {0, 255, 0, 255}, "b");
    auto layFrame = [&](const char* order) {
        scene_->removeAllChildren();
        float x = 5;
        for (const char* p = order; *p; ++p, x += 10) {
            auto s = Sprite::createWithTexture(*p == 'a' ? a.get() : b.get());
            s->setPosition(x, 50);
            scene_->addChild(s);
        }
        frame();
        return renderer_->drawCalls();
    };
    const uint32_t none = layFrame("aaaaaaa");
    const uint32_t three = layFrame("aabbaab"); // a|b, b|a, a|b
    EXPECT_EQ(none, 1u);
    EXPECT_EQ(three, none + 3);
    EXPECT_EQ(three, countBatches(Director::getInstance()->getRenderQueue()));
    EXPECT_TRUE(near(pixelAt(45, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(65, 50), {0, 255, 0, 255}));

    // A blend function change splits a run too.
    scene_->removeAllChildren();
    for (int i = 0; i < 3; ++i) {
        auto s = Sprite::createWithTexture(a.get());
        s->setPosition(10.0f + 20.0f * static_cast<float>(i), 20);
        if (i == 1) s->setBlendFunc(BlendFunc::additive());
        scene_->addChild(s);
    }
    frame();
    EXPECT_EQ(renderer_->drawCalls(), 3u);
}

TEST_F(BatchingTest, NodesThatDrawNothingJoinTheRunAroundThem) {
    // Hidden items at scale 0 stand between the shown ones in a panel: they cover no pixel, so
    // they must not cost draw calls, nor give their picture to the run they are in.
    auto a = solid(4, 4, {255, 0, 0, 255}, "a"), b = solid(4, 4, {0, 255, 0, 255}, "b");
    const struct {
        const char* order; // a, b: shown; x: b at scale 0; y: b squeezed flat across
        uint32_t drawCalls;
    } cases[] = {
        {"axa", 1}, {"xxaxyxa", 1}, {"axxb", 2}, {"xxx", 0}, {"axbxa", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        scene_->removeAllChildren();
        float x = 5;
        for (const char* p = c.order; *p; ++p, x += 10) {
            auto s = Sprite::createWithTexture(*p == 'a' ? a.get() : b.get());
            s->setPosition(x, 50);
            if (*p == 'x') s->setScale(0);
            if (*p == 'y') s->setScaleX(0);
            scene_->addChild(s);
        }
        frame();
        EXPECT_EQ(renderer_->drawCalls(), c.drawCalls);
        EXPECT_EQ(countBatches(Director::getInstance()->getRenderQueue()), c.drawCalls);
        x = 5;
        for (const char* p = c.order; *p; ++p, x += 10) {
            const Color4B shown = *p == 'a'   ? Color4B{255, 0, 0, 255}
                                  : *p == 'b' ? Color4B{0, 255, 0, 255}
                                              : Color4B{0, 0, 0, 255};
            EXPECT_TRUE(near(pixelAt(x, 50), shown)) << "at " << x;
        }
    }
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
