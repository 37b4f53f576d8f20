// Shader programs: per-node uniform values, upload callbacks with the 3 x 3 matrix upload, the
// program cache, and a program that does not build.
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "gl_fixture.h"

using namespace engine;
using salon_test::near;

namespace {

// The colour times a matrix uploaded by a callback, the alpha times a plain uniform value.
const char* kMatrixFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform mat3 u_mix;
uniform float u_alpha;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(u_mix * c.rgb, c.a) * u_alpha;
}
)";

class ProgramTest : public salon_test::GLFixture {
protected:
    RefPtr<Sprite> redSprite(Vec2 at) {
        if (!red_) red_ = solid(10, 10, {255, 0, 0, 255}, "red");
        auto s = Sprite::createWithTexture(red_.get());
        s->setPosition(at);
        scene_->addChild(s);
        return s;
    }
    RefPtr<Texture> red_;
};

TEST_F(ProgramTest, UploadCallbackSendsAMatrixThatTurnsRedIntoGreen) {
    ProgramCache::getInstance()->addProgram("mix", Program::create(standardVertexShader(), kMatrixFragment));
    Program* program = ProgramCache::getInstance()->getProgram("mix");
    ASSERT_NE(program, nullptr);

    // Row-major, uploaded untransposed: the shader computes the colour as a row vector times
    // this matrix, so row 0 (red) holds where red goes: into green. Green goes to blue, blue to red.
    const float swap[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int uploads = 0;
    auto a = redSprite({25, 50});
    auto stateA = ProgramState::create(RefPtr<Program>(program));
    stateA->setUniformFloat("u_alpha", 1.0f);
    stateA->setUniformCallback("u_mix", [&](Program& p, const UniformLocation& u) {
        ++uploads;
        EXPECT_EQ(u.name, "u_mix");
        p.setUniformMatrix3fv(u.location, 1, false, swap);
    });
    a->setProgramState(stateA);
    // The same program, another state: its own values, its own matrix.
    auto b = redSprite({75, 50});
    auto stateB = ProgramState::create(RefPtr<Program>(program));
    stateB->setUniformFloat("u_alpha", 0.5f);
    stateB->setUniformMat3("u_mix", identity);
    b->setProgramState(stateB);

    frame();
    EXPECT_TRUE(near(pixelAt(25, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(75, 50), {128, 0, 0, 255}));
    EXPECT_EQ(uploads, 1);
    frame(); // the callback runs every time the state is applied
    EXPECT_EQ(uploads, 2);
    EXPECT_TRUE(near(pixelAt(25, 50), {0, 255, 0, 255}));

    // A transposed upload is turned on the way, since ES 2.0 takes only untransposed matrices.
    stateA->setUniformCallback("u_mix", [&](Program& p, const UniformLocation& u) {
        const float turned[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
        p.setUniformMatrix3fv(u.location, 1, true, turned);
    });
    frame();
    EXPECT_TRUE(near(pixelAt(25, 50), {0, 255, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramTest, AProgramThatDoesNotBuildIsLoggedOnceAndTheStandardOneDraws) {
    std::vector<std::string> lines;
    const int sink = addLogSink([&](const std::string& l) { lines.push_back(l); });
    setLogToStderr(false);
    auto s = redSprite({50, 50});
    auto state =
        ProgramState::create(Program::create(standardVertexShader(), "void main() { this is not glsl; }"));
    int calls = 0;
    state->setUniformCallback("u_mix", [&](Program&, const UniformLocation&) { ++calls; });
    s->setProgramState(state);
    frame();
    frame();
    setLogToStderr(true);
    removeLogSink(sink);

    EXPECT_TRUE(near(pixelAt(50, 50), {255, 0, 0, 255}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fragment shader"), std::string::npos) << lines[0];
    EXPECT_TRUE(state->getProgram()->buildFailed);
    EXPECT_EQ(calls, 0); // its uniforms belong to a program that is not there
}

} // namespace
