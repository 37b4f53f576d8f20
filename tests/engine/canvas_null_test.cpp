// The canvas without a GPU: it works as an object and the null renderer counts its passes.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/scene/canvas.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

TEST(CanvasWithoutGpu, QueuesPassesAndTheNullRendererCountsThem) {
    auto renderer = std::make_unique<NullRenderer>();
    NullRenderer* counts = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    {
        EXPECT_FALSE(Canvas::create(0, 10));
        auto canvas = Canvas::create(64, 32);
        ASSERT_TRUE(canvas);
        EXPECT_STREQ(canvas->engineTypeName(), "Canvas");
        EXPECT_EQ(canvas->getContentSize(), (Size{64, 32}));
        EXPECT_EQ(canvas->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
        EXPECT_TRUE(canvas->hasPendingDrawing()); // the first clear

        auto stamp = Sprite::create();
        stamp->setTextureRect({0, 0, 4, 4});
        canvas->begin();
        EXPECT_TRUE(canvas->isDrawing());
        canvas->drawNode(stamp.get());
        canvas->drawNode(nullptr);
        canvas->end();
        canvas->flush(); // the clear and the drawing share one pass
        EXPECT_EQ(counts->targetPasses(), 1u);
        EXPECT_FALSE(canvas->hasPendingDrawing());

        canvas->begin();
        canvas->end();
        canvas->clear(1, 1, 1, 1);
        canvas->flush();
        EXPECT_EQ(counts->targetPasses(), 2u);
        canvas->flush(); // nothing queued: nothing done
        EXPECT_EQ(counts->targetPasses(), 2u);
    }
    Director::destroyInstance();
}

} // namespace
