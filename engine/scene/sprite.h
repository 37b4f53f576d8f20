// Sprite: a node that draws a picture, or a rectangle of one, anchored at its centre.
//
// A missing or broken picture shows the texture cache's placeholder (and is logged once there),
// so a sprite made from a file name always exists. Mirroring (setFlippedX/Y) flips the picture
// only; the bounding box and the children stay where they are.
#pragma once

#include <string>

#include "engine/render/blend_func.h"
#include "engine/render/program_state.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_frame.h"

namespace engine {

class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    /// Null (and a log line) when no frame has that name.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    /// Fails for a null texture.
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    /// Changes the picture by file name: the new picture is shown whole at its own size; the
    /// position, anchor, scale, z-order and visibility stay.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    /// The rectangle of the texture shown, in pixels from the picture's top left; it becomes
    /// the content size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    const Rect& getTextureRect() const { return rect_; }
    /// Whether the rectangle is packed turned 90 degrees in its texture.
    bool isTextureRectRotated() const { return rectRotated_; }
    void setSpriteFrame(SpriteFrame* frame);
    /// The file name the picture came from ("" for a texture made in memory).
    const std::string& getPictureName() const { return pictureName_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// The node's own program and uniform values; null draws with the standard program.
    void setProgramState(RefPtr<ProgramState> state) { programState_ = std::move(state); }
    ProgramState* getProgramState() const { return programState_.get(); }

    void draw(RenderQueue& queue, const AffineTransform& transform) override;
    const char* engineTypeName() const override { return "Sprite"; }

    /// Stops the sprite's actions while it is still whole: a frame animation that gives the
    /// picture back when it stops must find a sprite, not what the node's destructor leaves.
    ~Sprite() override;

protected:
    Sprite() { anchorPoint_ = {0.5f, 0.5f}; }

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rectRotated_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    RefPtr<ProgramState> programState_;
    std::string pictureName_;
};

} // namespace engine
