/*
 * Draws a sprite with its colours turned about the grey axis, so hues shift while greys stay grey.
 * Creation runs through a factory and an init to a shader program kept in a cache, with a program
 * state made for the sprite. A change of hue or opacity rebuilds the sprite's matrix and hands it
 * to that state, which feeds the shader. The matrices act on row vectors, and the upload relies on
 * that.
 */
#include "SpriteWithHue.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/render/program_cache.h"

using namespace engine;

namespace {

// The rotation that turns the grey axis onto z: X(1/sqrt2, 1/sqrt2) times Y(-1/sqrt3, sqrt(2/3)).
constexpr float kGreyToZ[3][3] = {
    {0.8164966f, 0.0f, 0.57735026f},
    {-0.40824828f, 0.70710677f, 0.57735026f},
    {-0.40824828f, -0.70710677f, 0.57735026f},
};

// Writes a times b. out must be a separate array, since its cells are filled while a and b are
// still being read.
void multiplyInto(const float a[3][3], const float b[3][3], float out[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        }
    }
}

// The local derived type can reach a constructor open only to derived classes. A failed init gives
// an empty pointer, so callers of the factories must test the result.
template <class Init> RefPtr<SpriteWithHue> makeHueSprite(Init&& init) {
    struct Access : SpriteWithHue {};
    RefPtr<SpriteWithHue> s(new Access());
    if (!init(*s)) return {};
    return s;
}

} // namespace

// --- Matrix helpers ------------------------------------------------------------------------

void xRotateMat(float mat[3][3], float rs, float rc) {
    // rs and rc are the sine and cosine, not an angle; a positive rs turns y towards z.
    mat[0][0] = 1.0f;
    mat[0][1] = 0.0f;
    mat[0][2] = 0.0f;
    mat[1][0] = 0.0f;
    mat[1][1] = rc;
    mat[1][2] = rs;
    mat[2][0] = 0.0f;
    mat[2][1] = -rs;
    mat[2][2] = rc;
}

void yRotateMat(float mat[3][3], float rs, float rc) {
    mat[0][0] = rc;
    mat[0][1] = 0.0f;
    mat[0][2] = -rs;
    mat[1][0] = 0.0f;
    mat[1][1] = 1.0f;
    mat[1][2] = 0.0f;
    mat[2][0] = rs;
    mat[2][1] = 0.0f;
    mat[2][2] = rc;
}

void zRotateMat(float mat[3][3], float rs, float rc) {
    mat[0][0] = rc;
    mat[0][1] = rs;
    mat[0][2] = 0.0f;
    mat[1][0] = -rs;
    mat[1][1] = rc;
    mat[1][2] = 0.0f;
    mat[2][0] = 0.0f;
    mat[2][1] = 0.0f;
    mat[2][2] = 1.0f;
}

void matrixMult(float a[3][3], float b[3][3], float c[3][3]) {
    float t[3][3];
    // The product is b times a, the reverse of the argument order. Going through t lets c be the
    // same array as a or b.
    multiplyInto(b, a, t);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            c[i][j] = t[i][j];
    }
}

void premultiplyAlpha(float mat[3][3], float alpha) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            mat[i][j] *= alpha;
    }
}

// angle is in radians. At 2*pi/3, red (1, 0, 0) becomes (0.816, 0, 0.577) on the turned axes, then
// (-0.408, 0.707, 0.577) after z, and comes back as green (0, 1, 0).
void hueMatrix(float mat[3][3], float angle) {
    // Turn the grey axis onto z, turn about z by the hue, turn z back onto the grey axis.
    float z[3][3], y[3][3], x[3][3], t1[3][3], t2[3][3];
    zRotateMat(z, std::sin(angle), std::cos(angle));
    // y times x is the transpose of kGreyToZ and so its inverse: angle 0 gives the identity.
    // Change these constants and that table together.
    yRotateMat(y, 0.57735026f, 0.8164966f);
    xRotateMat(x, -0.70710677f, 0.70710677f);
    multiplyInto(kGreyToZ, z, t1);
    multiplyInto(t1, y, t2);
    multiplyInto(t2, x, mat);
}

// u_alpha scales only the alpha channel, so the opacity for rgb must already be in u_hue. No
// vertex colour is read, so a tint does not show through this shader.
const char* colorRotationShaderBody() {
    return "#ifdef GL_ES\n"
           "precision mediump float;\n"
           "#endif\n"
           "varying vec2 v_texCoord;\n"
           "uniform mat3 u_hue;\n"
           "uniform float u_alpha;\n"
           "uniform sampler2D u_texture;\n"
           "void main()\n"
           "{\n"
           "    vec4 pixColor = texture2D(u_texture, v_texCoord);\n"
           "    vec3 rgbColor = u_hue * pixColor.rgb;\n"
           "    gl_FragColor = vec4(rgbColor, pixColor.a * u_alpha);\n"
           "}\n";
}

// --- Factories -----------------------------------------------------------------------------

RefPtr<SpriteWithHue> SpriteWithHue::create(const std::string& file) {
    return makeHueSprite([&](SpriteWithHue& s) { return s.initWithFile(file); });
}

RefPtr<SpriteWithHue> SpriteWithHue::create(const std::string& file, const Rect& rect) {
    return makeHueSprite([&](SpriteWithHue& s) { return s.initWithFile(file, rect); });
}

RefPtr<SpriteWithHue> SpriteWithHue::createWithTexture(Texture* texture) {
    return makeHueSprite([&](SpriteWithHue& s) { return s.initWithTexture(texture); });
}

RefPtr<SpriteWithHue> SpriteWithHue::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return makeHueSprite([&](SpriteWithHue& s) { return s.initWithTexture(texture, rect, rotated); });
}

RefPtr<SpriteWithHue> SpriteWithHue::createWithSpriteFrame(SpriteFrame* frame) {
    return makeHueSprite([&](SpriteWithHue& s) { return s.initWithSpriteFrame(frame); });
}

RefPtr<SpriteWithHue> SpriteWithHue::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // The null frame goes on to initWithSpriteFrame, which rejects it, and the caller gets an
    // empty pointer.
    if (!frame) log("Invalid spriteFrameName: %s", name.c_str());
    return createWithSpriteFrame(frame);
}

// --- Initialisation ------------------------------------------------------------------------

bool SpriteWithHue::initWithTexture(Texture* texture) {
    if (!texture) {
        log("Invalid texture for sprite");
        return false;
    }
    return initWithTexture(texture, Rect{Vec2{}, texture->contentSize()});
}

bool SpriteWithHue::initWithTexture(Texture* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

// The other overloads and initWithSpriteFrame end here, so the shader is attached in one place,
// after the base init has succeeded.
bool SpriteWithHue::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!Sprite::initWithTexture(texture, rect, rotated)) return false;
    setupDefaultSettings();
    initShader();
    return true;
}

bool SpriteWithHue::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Invalid spriteFrame for sprite");
        return false;
    }
    bool ok = initWithTexture(frame->getTexture(), frame->getRect(), false);
    setSpriteFrame(frame);
    return ok;
}

void SpriteWithHue::initShader() {
    ProgramCache* cache = ProgramCache::getInstance();
    // shaderBody() is used only when this key is absent; later sprites reuse the cached program.
    Program* program = cache->getProgram("hue_program");
    if (!program) {
        RefPtr<Program> made = Program::create(standardVertexShader(), shaderBody());
        // Taken before the move below empties made.
        program = made.get();
        cache->addProgram("hue_program", std::move(made));
    }
    setProgramState(ProgramState::create(RefPtr<Program>(program)));
    // Must follow setProgramState, so that the new state receives this sprite's hue and alpha.
    updateColor();
}

// --- Colour --------------------------------------------------------------------------------

void SpriteWithHue::setHue(float hue) {
    hue_ = hue;
    updateColorMatrix();
}

float SpriteWithHue::getAlpha() const {
    return getDisplayedOpacity() / 255.0f;
}

void SpriteWithHue::updateColor() {
    Sprite::updateColor();
    // Both uniforms depend on opacity: at 51, getAlpha() is 0.2, which scales the matrix and the
    // alpha channel alike.
    updateColorMatrix();
    updateAlpha();
}

void SpriteWithHue::updateAlpha() {
    if (ProgramState* state = getProgramState()) state->setUniformFloat("u_alpha", getAlpha());
}

void SpriteWithHue::updateColorMatrix() {
    // Starting again from a pure rotation keeps alpha from piling up over repeated calls.
    hueMatrix(mat_, hue_);
    premultiplyAlpha(mat_, getAlpha());
    if (ProgramState* state = getProgramState()) {
        state->setUniformCallback("u_hue", [this](Program& program, const UniformLocation& uniform) {
            hueUniformCallback(program, uniform);
        });
    }
}

void SpriteWithHue::hueUniformCallback(Program& program, const UniformLocation& uniform) {
    // Untransposed, the rows of mat_ become the shader's columns, so u_hue * rgb equals the row
    // vector rgb times mat_. Transposing would turn the hue the other way.
    program.setUniformMatrix3fv(uniform.location, 1, false, &mat_[0][0]);
}
