// SpriteWithHue: a sprite whose colours turn about the grey axis of RGB space by an angle.
//
// The girl's hair, necklace and earrings are hue sprites, so one picture shows in a whole range
// of colours while its greys and its transparency stay as drawn. All hue sprites share one
// program ("hue_program" in the program cache); each has its own program state, so each keeps
// its own hue. The colour tint of the node has no effect; only its opacity counts.
#pragma once

#include <string>

#include "engine/scene/sprite.h"

/// 3 x 3 row-major float matrices (row i holds [i][0], [i][1], [i][2]).
void hueMatrix(float mat[3][3], float angle);
/// Multiplies all nine elements by alpha.
void premultiplyAlpha(float mat[3][3], float alpha);
/// Rotations given by their sine rs and cosine rc.
void xRotateMat(float mat[3][3], float rs, float rc);
void yRotateMat(float mat[3][3], float rs, float rc);
void zRotateMat(float mat[3][3], float rs, float rc);
/// c = b x a, that is c[i][j] = sum over k of b[i][k] * a[k][j].
void matrixMult(float a[3][3], float b[3][3], float c[3][3]);
/// The hue fragment program's text.
const char* colorRotationShaderBody();

class SpriteWithHue : public engine::Sprite {
public:
    /// Each factory returns no sprite when its initialisation fails. A missing picture file does
    /// not fail: the engine shows its placeholder picture instead.
    static engine::RefPtr<SpriteWithHue> create(const std::string& file);
    static engine::RefPtr<SpriteWithHue> create(const std::string& file, const engine::Rect& rect);
    static engine::RefPtr<SpriteWithHue> createWithTexture(engine::Texture* texture);
    static engine::RefPtr<SpriteWithHue> createWithTexture(engine::Texture* texture, const engine::Rect& rect,
                                                           bool rotated);
    static engine::RefPtr<SpriteWithHue> createWithSpriteFrame(engine::SpriteFrame* frame);
    static engine::RefPtr<SpriteWithHue> createWithSpriteFrameName(const std::string& name);

    /// The angle in radians; any real value (the rotation repeats every 2 pi).
    void setHue(float hue);
    float getHue() const { return hue_; }
    /// Displayed opacity / 255.
    float getAlpha() const;

    void updateColor() override;
    void updateAlpha();

    bool initWithTexture(engine::Texture* texture) override;
    bool initWithTexture(engine::Texture* texture, const engine::Rect& rect) override;
    bool initWithTexture(engine::Texture* texture, const engine::Rect& rect, bool rotated) override;
    bool initWithSpriteFrame(engine::SpriteFrame* frame) override;

    /// The colour matrix the program receives: the hue rotation times the displayed opacity.
    const float (&colorMatrix() const)[3][3] { return mat_; }

protected:
    SpriteWithHue() = default;
    const char* shaderBody() const { return colorRotationShaderBody(); }
    void updateColorMatrix();
    void hueUniformCallback(engine::Program& program, const engine::UniformLocation& uniform);
    void initShader();
    void setupDefaultSettings() { hue_ = 0.0f; }

private:
    float hue_ = 0.0f;
    float mat_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
