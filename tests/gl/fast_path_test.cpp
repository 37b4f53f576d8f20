// The renderer's cheaper ways to draw the standard program's pixels: untinted pictures with the
// texture alone, pictures faded by their opacity alone, opaque runs without blending. Each must
// leave exactly the bytes the standard program with blending leaves.
#include <cstdint>
#include <vector>

#include "engine/render/program_state.h"
#include "engine/scene/sprite.h"
#include "gl_fixture.h"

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

    std::vector<uint8_t> screen() const {
        std::vector<uint8_t> px(static_cast<size_t>(kSurfaceW * kSurfaceH) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSurfaceW, kSurfaceH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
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
    auto background = busy(25, 25, false, "background");
    auto translucent = busy(13, 11, true, "translucent");
    auto opaque = busy(13, 11, false, "opaque");
    auto ground = Sprite::createWithTexture(background.get());
    ground->setPosition(50, 50);
    ground->setScale(4.0f);
    scene_->addChild(ground);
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

} // namespace
