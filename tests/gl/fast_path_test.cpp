// The renderer's cheaper ways to draw the standard program's pixels: untinted pictures with the
// texture alone, pictures faded by their opacity alone, opaque runs without blending, nearest
// sampling where pixels fall on texel centres, a screen without depth and stencil. Each must
// leave exactly the bytes the standard way leaves.
#include <cstdint>
#include <vector>

#include "engine/render/program_state.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "gl_fixture.h"

#include <GLES2/gl2ext.h> // after gl2.h

using namespace engine;

namespace {

class FastPathTest : public salon_test::GLFixture {
protected:
    // A picture of made-up colours; with `alphaSteps`, its alpha runs through 0, partial and 255.
    static RefPtr<Texture> busy(int w, int h, bool alphaSteps, const char* name) {
        std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[static_cast<size_t>(y * w + x) * 4];
                p[0] = static_cast<uint8_t>(x * 37 + y * 11);
                p[1] = static_cast<uint8_t>(x * 5 + y * 53);
                p[2] = static_cast<uint8_t>(x * y * 7 + 90);
                p[3] = alphaSteps ? static_cast<uint8_t>(((x + y) % 4) * 85) : 255;
            }
        }
        return Texture::createFromStraightRGBA(w, h, px.data(), name);
    }

    // A busy opaque picture over the whole design area, under every case.
    void layGround() {
        background_ = busy(25, 25, false, "background");
        auto ground = Sprite::createWithTexture(background_.get());
        ground->setPosition(50, 50);
        ground->setScale(4.0f);
        scene_->addChild(ground);
    }

    std::vector<uint8_t> screen() const {
        std::vector<uint8_t> px(static_cast<size_t>(kSurfaceW * kSurfaceH) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSurfaceW, kSurfaceH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    RefPtr<Texture> background_;
};

struct Case {
    const char* name;
    bool opaquePicture;
    Color3B color;
    uint8_t opacities[2]; // of two overlapping sprites drawn in one run
};

TEST_F(FastPathTest, CheaperProgramsDrawTheStandardProgramsBytes) {
    const Case cases[] = {
        {"untinted, full opacity", false, {255, 255, 255}, {255, 255}},
        {"faded", false, {255, 255, 255}, {77, 200}},
        {"faded and full opacity in one run", false, {255, 255, 255}, {255, 128}},
        {"opaque picture, full opacity", true, {255, 255, 255}, {255, 255}},
        {"opaque picture, faded", true, {255, 255, 255}, {140, 255}},
        {"tinted", false, {200, 90, 30}, {255, 180}},
    };
    auto translucent = busy(13, 11, true, "translucent");
    auto opaque = busy(13, 11, false, "opaque");
    layGround();
    frame();
    const std::vector<uint8_t> groundOnly = screen();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RefPtr<Sprite>> sprites;
        for (int i = 0; i < 2; ++i) {
            // Off the pixel grid, scaled and turned, so every texel is filtered.
            auto s = Sprite::createWithTexture(c.opaquePicture ? opaque.get() : translucent.get());
            s->setPosition(37.3f + 9.1f * static_cast<float>(i), 41.7f + 6.4f * static_cast<float>(i));
            s->setScale(2.3f, 1.7f);
            s->setRotation(i == 0 ? 17.0f : -31.0f);
            s->setColor(c.color);
            s->setOpacity(c.opacities[i]);
            scene_->addChild(s);
            sprites.push_back(s);
        }
        frame();
        const std::vector<uint8_t> fast = screen();
        // The same sprites through the standard program itself, always blended.
        for (auto& s : sprites)
            s->setProgramState(ProgramState::create(RefPtr<Program>(renderer_->standardProgram())));
        frame();
        const std::vector<uint8_t> standard = screen();
        EXPECT_NE(fast, groundOnly);
        EXPECT_TRUE(fast == standard);
        for (auto& s : sprites)
            scene_->removeChild(s.get());
    }
}

struct SamplingCase {
    const char* name;
    float x, y;   // centre in design points (3 x 2 pixels each)
    float sx, sy; // scale
    float rotation;
    bool mirrored;
    Color3B color;
    uint8_t opacity;
    bool nearest; // whether the renderer may sample it nearest
};

TEST_F(FastPathTest, NearestSamplingOnlyWherePixelsFallOnTexelCentresAndThenTheSameBytes) {
    // A 13 x 11 picture at scale (1/3, 1/2) covers 13 x 11 pixels; centred at x = (k + 6.5) / 3
    // and y = (m + 5.5) / 2 its corners lie on whole pixels.
    constexpr float kX = 106.5f / 3.0f, kY = 42.75f, kSx = 1.0f / 3.0f, kSy = 0.5f;
    const Color3B white{255, 255, 255};
    const SamplingCase cases[] = {
        {"upright, one texel per pixel, on whole pixels", kX, kY, kSx, kSy, 0, false, white, 255, true},
        {"mirrored", kX, kY, kSx, kSy, 0, true, white, 255, true},
        {"turned half a turn", kX, kY, kSx, kSy, 180, false, white, 255, true},
        {"tinted and faded", kX, kY, kSx, kSy, 0, false, {200, 90, 30}, 140, true},
        {"half a pixel across", kX + 0.5f / 3.0f, kY, kSx, kSy, 0, false, white, 255, false},
        {"a quarter pixel up", kX, kY + 0.125f, kSx, kSy, 0, false, white, 255, false},
        {"two texels a pixel", kX, kY, kSx / 2, kSy / 2, 0, false, white, 255, false},
        {"two pixels a texel", kX, kY, kSx * 2, kSy * 2, 0, false, white, 255, false},
        {"turned a little", kX, kY, kSx, kSy, 7, false, white, 255, false},
    };
    auto picture = busy(13, 11, true, "picture");
    layGround();
    for (const SamplingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Sprite::createWithTexture(picture.get());
        s->setPosition(c.x, c.y);
        s->setScale(c.sx, c.sy);
        s->setRotation(c.rotation);
        s->setFlippedX(c.mirrored);
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        scene_->addChild(s);
        frame();
        EXPECT_EQ(renderer_->nearestDrawCalls(), c.nearest ? 1u : 0u);
        const std::vector<uint8_t> fast = screen();
        s->setProgramState(ProgramState::create(RefPtr<Program>(renderer_->standardProgram())));
        frame();
        EXPECT_EQ(renderer_->nearestDrawCalls(), 0u);
        EXPECT_TRUE(fast == screen());
        scene_->removeChild(s.get());
    }
}

TEST_F(FastPathTest, TheScreenHasNoDepthOrStencilAndDrawsWhatOneWithThemDraws) {
    GLint depth = -1, stencil = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(stencil, 0);

    // Overlapping pictures, faded, turned and tinted, over a translucent colour layer.
    auto translucent = busy(13, 11, true, "translucent");
    auto opaque = busy(9, 7, false, "opaque");
    scene_->addChild(ColorLayer::create({30, 160, 90, 200}, 70, 60));
    for (int i = 0; i < 6; ++i) {
        auto s = Sprite::createWithTexture(i % 2 ? opaque.get() : translucent.get());
        s->setPosition(20.0f + 11.3f * static_cast<float>(i), 30.0f + 7.7f * static_cast<float>(i));
        s->setScale(2.5f);
        s->setRotation(13.0f * static_cast<float>(i));
        s->setOpacity(static_cast<uint8_t>(255 - 30 * i));
        if (i == 3) s->setColor({120, 250, 10});
        scene_->addChild(s);
    }
    frame();
    const std::vector<uint8_t> colourOnly = screen();

    // The same frame into a screen with a depth and stencil buffer.
    GLuint framebuffer = 0, buffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kSurfaceW, kSurfaceH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, kSurfaceW, kSurfaceH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_GT(depth, 0);
    frame();
    std::vector<uint8_t> withDepth(colourOnly.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSurfaceW, kSurfaceH, GL_RGBA, GL_UNSIGNED_BYTE, withDepth.data());
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, buffers);
    EXPECT_TRUE(colourOnly == withDepth);
}

} // namespace
