// A real GL ES 2.0 context (Mesa's software rasteriser, no window) with the director drawing
// into it through the GL renderer, and helpers to read pixels back in design points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/color.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/program_cache.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"

namespace salon_test {

class GLFixture : public ::testing::Test {
protected:
    // A surface of 300 x 200 pixels showing a 100 x 100 design area: 3 pixels per point
    // across, 2 up, so the exact-fit stretch is checked by every pixel test.
    static constexpr int kSurfaceW = 300, kSurfaceH = 200;
    static constexpr float kDesign = 100.0f;

    void SetUp() override {
        std::string error;
        context_ = engine::OffscreenContext::create(kSurfaceW, kSurfaceH, &error);
        ASSERT_TRUE(context_) << error;
        auto* director = engine::Director::getInstance();
        auto view = engine::GLView::createWithFrameSize("gl-test", {kSurfaceW, kSurfaceH});
        view->setDesignResolutionSize(kDesign, kDesign, engine::ResolutionPolicy::ExactFit);
        director->setOpenGLView(view);
        auto renderer = std::make_unique<engine::GLRenderer>();
        renderer->setSurfaceSize(kSurfaceW, kSurfaceH);
        renderer_ = renderer.get();
        director->setRenderer(std::move(renderer));
        scene_ = engine::Scene::create();
        director->runWithScene(scene_);
    }

    void TearDown() override {
        scene_.reset();
        engine::Director::destroyInstance();
        engine::ProgramCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        context_.reset();
    }

    void frame() { engine::Director::getInstance()->tick(1.0f / 60.0f); }

    /// The screen pixel at a design point (origin bottom left).
    engine::Color4B pixelAt(float x, float y) const {
        const int px = static_cast<int>(x * kSurfaceW / kDesign),
                  py = static_cast<int>(y * kSurfaceH / kDesign);
        uint8_t p[4] = {0, 0, 0, 0};
        glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    /// A picture of one straight-alpha colour.
    static engine::RefPtr<engine::Texture> solid(int w, int h, engine::Color4B c, const std::string& name) {
        std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = c.a;
        }
        return engine::Texture::createFromStraightRGBA(w, h, px.data(), name);
    }

    std::unique_ptr<engine::OffscreenContext> context_;
    engine::GLRenderer* renderer_ = nullptr;
    engine::RefPtr<engine::Scene> scene_;
};

/// Colours compared with a little slack for filtering and rounding.
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int slack = 3) {
    auto off = [&](uint8_t a, uint8_t e) { return a > e + slack || a + slack < e; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << +actual.r << ", " << +actual.g << ", " << +actual.b << ", " << +actual.a
               << "), expected (" << +expected.r << ", " << +expected.g << ", " << +expected.b << ", "
               << +expected.a << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace salon_test
