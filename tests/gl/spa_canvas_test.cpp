// The spa's face-pack canvas on a real GPU, played with the finger: picking a brush up leaves
// the face looking unpacked, strokes show the pack exactly where the brush went, and after the
// shower no pack is left. The committed pack's pictures, a portrait window of 768 x 1024.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GameGlobals.h"
#include "SpaView.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/assets.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/program_cache.h"
#include "engine/runner/input_injector.h"
#include "engine/scene/canvas.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/texture_cache.h"

using namespace engine;
using namespace spa;

namespace {

constexpr int kW = 768, kH = 1024;

class SpaCanvasGL : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = OffscreenContext::create(kW, kH, &error);
        ASSERT_TRUE(context_) << error;
        setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
        randomSource().seed(7);
        isIphone5 = false;
        auto* director = Director::getInstance();
        auto view = GLView::createWithFrameSize("spa-gl", {kW, kH});
        view->setDesignResolutionSize(kW, kH, ResolutionPolicy::ExactFit);
        director->setOpenGLView(view);
        auto renderer = std::make_unique<GLRenderer>();
        renderer->setSurfaceSize(kW, kH);
        director->setRenderer(std::move(renderer));
        director->runWithScene(SpaView::createScene());
        input_ = std::make_unique<InputInjector>(
            [](int64_t n) {
                for (int64_t i = 0; i < n; ++i)
                    Director::getInstance()->tick(1.0f / 60.0f);
            },
            nullptr);
        advance(2.1);
        spa_ = nullptr;
        for (Node* child : director->getRunningScene()->getChildren())
            if (auto* s = dynamic_cast<SpaView*>(child)) spa_ = s;
        ASSERT_NE(spa_, nullptr);
        // Eyes held open, so that every frame shows the same face.
        spa_->stopEyeBlink(true);
    }
    void TearDown() override {
        input_.reset();
        Director::destroyInstance();
        ProgramCache::destroyInstance();
        TextureCache::destroyInstance();
        context_.reset();
    }
    void advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            Director::getInstance()->tick(1.0f / 60.0f);
    }
    /// The frame's pixels, bottom row first, without what moves over the face: the held tool
    /// and the celebration's sparkles.
    std::vector<uint8_t> shot() {
        std::vector<Node*> hidden;
        for (Node* child : spa_->getChildren()) {
            const bool extra = dynamic_cast<ParticleSystem*>(child) != nullptr;
            bool held = false;
            for (int i = 0; i < kToolCount; ++i)
                held = held || child == spa_->heldTool(i);
            if ((extra || held) && child->isVisible()) {
                child->setVisible(false);
                hidden.push_back(child);
            }
        }
        Director::getInstance()->tick(0);
        for (Node* node : hidden)
            node->setVisible(true);
        std::vector<uint8_t> px(static_cast<size_t>(kW * kH) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static bool same(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y) {
        const size_t i = static_cast<size_t>(y * kW + x) * 4;
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 3) return false;
        }
        return true;
    }
    /// The share of points in the box (step 2) where the two frames agree.
    static double agreement(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0,
                            int x1, int y1) {
        int same_ = 0, all = 0;
        for (int y = y0; y <= y1; y += 2) {
            for (int x = x0; x <= x1; x += 2) {
                same_ += same(a, b, x, y) ? 1 : 0;
                ++all;
            }
        }
        return static_cast<double>(same_) / all;
    }
    /// What the face looks like with its pack fully shown: the canvas hidden for one frame.
    std::vector<uint8_t> packedShot() {
        spa_->getCanvas()->setVisible(false);
        auto px = shot();
        spa_->getCanvas()->setVisible(true);
        return px;
    }
    void toStep(int step) {
        const Rect box = spa_->getNextArrow()->getBoundingBox();
        const Vec2 at = spa_->getPanelSprite()->convertToWorldSpace({box.midX(), box.midY()});
        while (spa_->getPanelStep() != step) {
            input_->tap(at);
            advance(1.05);
        }
    }
    Vec2 panelToolOnScreen(int tool) const {
        const Rect box = spa_->panelTool(tool)->getBoundingBox();
        return spa_->getPanelSprite()->convertToWorldSpace({box.midX(), box.midY()});
    }
    /// The finger for a brush stamp on `target` (the layer is the screen here).
    Vec2 fingerForStamp(Vec2 target, int brush) const {
        const Size size = spa_->heldTool(brush)->getContentSize();
        const BrushRow& row = kBrushes[brush == kBrush1 ? 0 : 1];
        return target - spa_->adjustPosition() -
               Vec2{-size.width / 2 + row.stampX, size.height / 2 + row.stampY};
    }

    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<InputInjector> input_;
    SpaView* spa_ = nullptr;
};

// The face: x 220..470, y 420..700 in the layer.
constexpr int kFaceX0 = 220, kFaceY0 = 420, kFaceX1 = 470, kFaceY1 = 700;

TEST_F(SpaCanvasGL, PickingUpTheBrushLeavesTheFaceLookingUnpacked) {
    toStep(1);
    const auto unpacked = shot();
    input_->down(panelToolOnScreen(kBrush1));
    ASSERT_EQ(spa_->getCurrentTool(), kBrush1);
    EXPECT_EQ(spa_->faceMask(1)->getOpacity(), 255);
    const auto picked = shot();
    const auto packed = packedShot();
    EXPECT_LT(agreement(unpacked, packed, kFaceX0, kFaceY0, kFaceX1, kFaceY1), 0.5)
        << "the pack is under the canvas";
    EXPECT_GT(agreement(unpacked, picked, kFaceX0, kFaceY0, kFaceX1, kFaceY1), 0.995);
    // The blackheads on the nose too.
    const Rect nose = spa_->getNoseDotsSprite()->getBoundingBox();
    EXPECT_GT(agreement(unpacked, picked, static_cast<int>(nose.minX()), static_cast<int>(nose.minY()),
                        static_cast<int>(nose.maxX()), static_cast<int>(nose.maxY())),
              0.995);
}

TEST_F(SpaCanvasGL, AStrokeShowsThePackExactlyWhereTheBrushWent) {
    toStep(1);
    const auto unpacked = shot();
    input_->down(panelToolOnScreen(kBrush1));
    // From the panel up to the left cheek (a lead-in left of x 245), then one stroke across the
    // cheeks: its stamps cover y 560 +- 22.
    input_->move(fingerForStamp({240, 560}, kBrush1));
    input_->move(fingerForStamp({460, 560}, kBrush1));
    ASSERT_EQ(spa_->getCurrentTool(), kBrush1);
    const auto stroked = shot();
    const auto packed = packedShot();
    // Along the stroke: the pack.
    EXPECT_GT(agreement(stroked, packed, 250, 552, 450, 568), 0.995);
    EXPECT_LT(agreement(unpacked, packed, 250, 552, 450, 568), 0.5);
    // Away from it: the face as it was.
    EXPECT_GT(agreement(stroked, unpacked, kFaceX0, 620, kFaceX1, kFaceY1), 0.995);
    EXPECT_GT(agreement(stroked, unpacked, 260, kFaceY0, kFaceX1, 520), 0.995);
}

TEST_F(SpaCanvasGL, AfterTheShowerEveryPackIsGone) {
    toStep(1);
    const auto unpacked = shot();
    input_->down(panelToolOnScreen(kBrush1));
    for (Vec2 home : kBubbleHomes)
        input_->move(fingerForStamp(home, kBrush1));
    input_->move(fingerForStamp(kBubbleHomes.back() + Vec2{8, 0}, kBrush1));
    ASSERT_EQ(spa_->getCurrentTool(), -1) << "the brush has finished";
    advance(1.1);
    input_->up({400, 100});
    advance(0.6);
    // The whole pack shows once the brush is done.
    const auto done = shot();
    EXPECT_LT(agreement(done, unpacked, kFaceX0, kFaceY0, kFaceX1, kFaceY1), 0.5);

    input_->down(panelToolOnScreen(kShower1));
    ASSERT_EQ(spa_->getCurrentTool(), kShower1);
    for (Vec2 home : kBubbleHomes)
        input_->move(home + Vec2{100, 25} - spa_->adjustPosition());
    ASSERT_EQ(spa_->getCurrentTool(), -1) << "the shower has finished";
    advance(1.1);
    input_->up({400, 100});
    advance(0.6);
    // Drops hidden for the comparison: they belong to the next tool, the towel.
    for (int i = 0; i < 12; ++i)
        spa_->bubble(i)->setVisible(false);
    EXPECT_GT(agreement(shot(), unpacked, kFaceX0, kFaceY0, kFaceX1, kFaceY1), 0.995);
}

} // namespace
