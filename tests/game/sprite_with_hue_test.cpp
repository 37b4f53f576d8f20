// The hue sprite: its colour matrix (reference values, the identity at 0 and 2 pi, greys stay
// grey, opacity scaling, each sprite keeping its own hue with one shared program), and what it
// draws on a real GL ES 2.0 surface.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SpriteWithHue.h"
#include "engine/render/program_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/texture_cache.h"
#include "gl/gl_fixture.h"

using namespace engine;

namespace {

// expected[i][j] is the share of input channel i that goes into output channel j, and the angle is
// in radians.
struct MatrixCase {
    float angle;
    float expected[3][3];
};

// Reference values at full opacity.
const MatrixCase kReference[] = {
    {0.2f,
     {{0.986711f, 0.121346f, -0.108057f},
      {-0.108057f, 0.986711f, 0.121346f},
      {0.121346f, -0.108057f, 0.986711f}}},
    {1.0f,
     {{0.693535f, 0.639056f, -0.332591f},
      {-0.332591f, 0.693535f, 0.639056f},
      {0.639056f, -0.332591f, 0.693535f}}},
    {0.0f, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {2.0f * std::numbers::pi_v<float>, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
};

// The colour the shader computes: the row vector (r, g, b) times m.
void applyRowVector(const float m[3][3], const float in[3], float out[3]) {
    // Each output channel takes one column, so pure red reads out row 0: at angle 0.2 it becomes
    // about (0.987, 0.121, -0.108). Swapping the indices would turn the hue the other way.
    for (int j = 0; j < 3; ++j)
        out[j] = in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j];
}

class HueSpriteTest : public ::testing::Test {
protected:
    // The singletons go after each test, so a program or texture cached by one test cannot satisfy
    // a lookup in the next.
    void TearDown() override {
        Director::destroyInstance();
        TextureCache::destroyInstance();
        ProgramCache::destroyInstance();
    }
    static RefPtr<Texture> redPicture() {
        const uint8_t px[4] = {255, 0, 0, 255};
        return Texture::createFromStraightRGBA(1, 1, px, "red");
    }
};

} // namespace

TEST(HueMatrix, MatchesReferenceValues) {
    for (const auto& c : kReference) {
        float m[3][3];
        hueMatrix(m, c.angle);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // The tolerance leaves room for the six decimals of the table and for a float 2 pi
                // whose sine is not quite zero.
                EXPECT_NEAR(m[i][j], c.expected[i][j], 2e-5f) << "angle " << c.angle << " element " << i << j;
            }
        }
    }
}

TEST(HueMatrix, GreysStayGreyAndRedTurnsGreenAtATurnOfAThird) {
    // One angle is negative and one lies beyond a whole turn, so hueMatrix has to accept values
    // outside 0 to 2 pi. Grey survives because each column sums to 1, as in 0.986711 - 0.108057 +
    // 0.121346, which leaves 0.4 in every channel.
    for (float angle : {0.3f, 1.7f, 2.9f, -4.0f, 12.0f}) {
        float m[3][3];
        hueMatrix(m, angle);
        const float grey[3] = {0.4f, 0.4f, 0.4f};
        float out[3];
        applyRowVector(m, grey, out);
        for (float v : out)
            EXPECT_NEAR(v, 0.4f, 1e-5f) << "angle " << angle;
    }
    float m[3][3];
    hueMatrix(m, 2.0f * std::numbers::pi_v<float> / 3.0f);
    // Each primary reads out one row, so the three together check all nine elements of what must
    // be a plain permutation at 120 degrees.
    const float primaries[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float turned[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}; // red->green, green->blue, blue->red
    for (int k = 0; k < 3; ++k) {
        float out[3];
        applyRowVector(m, primaries[k], out);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(out[j], turned[k][j], 1e-5f) << "primary " << k;
    }
}

TEST(HueMatrix, HelpersFollowTheirDefinitions) {
    float a[3][3], b[3][3], c[3][3];
    // The sine comes first, then the cosine. The squares of 0.6 and 0.8 sum to 1, so these are
    // true rotations with easy products.
    zRotateMat(a, 0.6f, 0.8f);
    xRotateMat(b, 0.6f, 0.8f);
    matrixMult(a, b, c); // c = b x a
    EXPECT_NEAR(c[0][0], 0.8f, 1e-6f);
    // This element tells the order of the product: b x a gives 0.8 * -0.6 = -0.48, while a x b
    // would give -0.6.
    EXPECT_NEAR(c[1][0], -0.8f * 0.6f, 1e-6f); // row 1 of b is (0, 0.8, 0.6)
    EXPECT_NEAR(c[2][2], 0.8f, 1e-6f);
    yRotateMat(a, 0.6f, 0.8f);
    EXPECT_FLOAT_EQ(a[0][2], -0.6f);
    EXPECT_FLOAT_EQ(a[2][0], 0.6f);
    // The scaling is done in place: 0.8 becomes 0.4, and the 1 on the axis of the y rotation
    // becomes 0.5. That second value also shows that yRotateMat overwrote the 0.8 left in a[1][1]
    // by the z rotation.
    premultiplyAlpha(a, 0.5f);
    EXPECT_FLOAT_EQ(a[0][0], 0.4f);
    EXPECT_FLOAT_EQ(a[1][1], 0.5f);
}

TEST_F(HueSpriteTest, OpacityScalesTheMatrixAndAlphaAndRaisingItRestoresTheHue) {
    auto tex = redPicture();
    auto s = SpriteWithHue::createWithTexture(tex.get());
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->getHue(), 0.0f);
    s->setHue(1.0f);
    s->setOpacity(128);
    EXPECT_NEAR(s->colorMatrix()[0][0], 0.693535f * 128.0f / 255.0f, 1e-5f);
    const auto* alpha = s->getProgramState()->findValue("u_alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_NEAR(std::get<float>(*alpha), 128.0f / 255.0f, 1e-6f);
    // Scaled by 0, the matrix keeps no trace of the hue, so the value restored at 255 has to be
    // worked out again from the stored angle rather than by rescaling the current matrix.
    s->setOpacity(0);
    EXPECT_FLOAT_EQ(s->colorMatrix()[1][1], 0.0f);
    s->setOpacity(255);
    EXPECT_NEAR(s->colorMatrix()[1][1], 0.693535f, 1e-5f);
    EXPECT_FLOAT_EQ(s->getHue(), 1.0f);
}

TEST_F(HueSpriteTest, SpritesShareOneProgramAndKeepTheirOwnHue) {
    auto tex = redPicture();
    auto a = SpriteWithHue::createWithTexture(tex.get());
    auto b = SpriteWithHue::createWithTexture(tex.get());
    ASSERT_TRUE(a && b);
    a->setHue(0.2f);
    b->setHue(1.0f);
    EXPECT_EQ(a->getProgramState()->getProgram(), b->getProgramState()->getProgram());
    EXPECT_EQ(ProgramCache::getInstance()->getProgram("hue_program"), a->getProgramState()->getProgram());
    // The uniform values belong to the program state, so a state for each sprite is what keeps the
    // hues apart while the program is shared.
    EXPECT_NE(a->getProgramState(), b->getProgramState());
    EXPECT_NEAR(a->colorMatrix()[0][1], 0.121346f, 1e-5f);
    EXPECT_NEAR(b->colorMatrix()[0][1], 0.639056f, 1e-5f);
}

TEST_F(HueSpriteTest, FactoriesFailOnlyWithoutATextureOrFrame) {
    // Failure is an empty pointer, so a caller has to test the result before using it.
    EXPECT_FALSE(SpriteWithHue::createWithTexture(nullptr));
    EXPECT_FALSE(SpriteWithHue::createWithSpriteFrame(nullptr));
    EXPECT_FALSE(SpriteWithHue::createWithSpriteFrameName("no such frame"));
    // A missing picture file shows the engine's placeholder, so the file factory still succeeds.
    auto missing = SpriteWithHue::create("no-such-picture.png");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_NE(missing->getProgramState(), nullptr);
}

// --- Drawn on a GL surface ----------------------------------------------------------------------

namespace {

class HueDrawTest : public salon_test::GLFixture {
protected:
    // The hue is given before the sprite joins the scene.
    SpriteWithHue* redHueSprite(Vec2 at, float hue = 0.0f) {
        // The texture is made on first use and kept, so all sprites of one test draw the same
        // picture.
        if (!red_) red_ = solid(10, 10, {255, 0, 0, 255}, "red");
        auto s = SpriteWithHue::createWithTexture(red_.get());
        s->setHue(hue);
        s->setPosition(at);
        scene_->addChild(s);
        // The scene's reference keeps the sprite alive once the local one goes, so the pointer
        // holds only until the sprite is removed from the scene.
        return s.get();
    }
    RefPtr<Texture> red_;
};

constexpr float kThirdTurn = 2.0f * std::numbers::pi_v<float> / 3.0f;

} // namespace

TEST_F(HueDrawTest, DrawsTheTurnedColourWhateverTheTintWithOpacityScalingColourAndAlpha) {
    struct Case {
        const char* name;
        float hue;
        Color3B tint;
        uint8_t opacity;
        Color4B expected;
    };
    // At opacity 128 and a third of a turn, the matrix row for red is (0, 128/255, 0), so full red
    // comes out as green 128, with alpha 128 from the same factor.
    const Case cases[] = {
        {"unturned", 0.0f, Color3B::white(), 255, {255, 0, 0, 255}},
        {"a third of a turn: red turns green", kThirdTurn, Color3B::white(), 255, {0, 255, 0, 255}},
        {"a whole turn", 2.0f * std::numbers::pi_v<float>, Color3B::white(), 255, {255, 0, 0, 255}},
        {"a blue tint changes nothing", 0.0f, {0, 0, 255}, 255, {255, 0, 0, 255}},
        {"a tint on a turned sprite changes nothing", kThirdTurn, {255, 0, 0}, 255, {0, 255, 0, 255}},
        {"half opacity scales colour and alpha", kThirdTurn, Color3B::white(), 128, {0, 128, 0, 128}},
        {"opacity 0 draws nothing", kThirdTurn, Color3B::white(), 0, {0, 0, 0, 0}},
    };
    // A transparent surface, so the drawn alpha can be read back.
    renderer_->setClearColor({0, 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the half-opacity sprite of the case before would still show at (50, 50)
        // when opacity 0 is tested.
        scene_->removeAllChildren();
        SpriteWithHue* s = redHueSprite({50, 50}, c.hue);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        frame();
        EXPECT_TRUE(salon_test::near(pixelAt(50, 50), c.expected));
    }
}

TEST_F(HueDrawTest, OpacityRaisedAgainRestoresTheHue) {
    SpriteWithHue* s = redHueSprite({50, 50});
    s->setHue(kThirdTurn);
    s->setOpacity(0);
    // Drawing once at opacity 0 sends the zeroed values through a real frame, so the next frame
    // shows that raising the opacity reaches the GPU again.
    frame();
    s->setOpacity(255);
    frame();
    EXPECT_TRUE(salon_test::near(pixelAt(50, 50), {0, 255, 0, 255}));
}

TEST_F(HueDrawTest, TwoSpritesKeepTheirOwnHuesWithOneProgram) {
    SpriteWithHue* a = redHueSprite({25, 50});
    SpriteWithHue* b = redHueSprite({75, 50});
    a->setHue(kThirdTurn);
    b->setHue(2.0f * kThirdTurn); // red turns blue
    frame();
    EXPECT_TRUE(salon_test::near(pixelAt(25, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(salon_test::near(pixelAt(75, 50), {0, 0, 255, 255}));
    EXPECT_EQ(ProgramCache::getInstance()->size(), 1u);
    EXPECT_EQ(a->getProgramState()->getProgram(), b->getProgramState()->getProgram());
    // A later change of one leaves the other as it was.
    a->setHue(0.0f);
    frame();
    EXPECT_TRUE(salon_test::near(pixelAt(25, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(salon_test::near(pixelAt(75, 50), {0, 0, 255, 255}));
}
