// Canvas: a picture the game draws into (render-to-texture), shown in the scene like a sprite.
//
// Any size, one pixel per point, RGBA, transparent at first. Drawing is queued: clear() and the
// nodes drawn between begin() and end() wait until flush() executes them, or until the canvas
// is next drawn on screen, whichever comes first. A node is captured as it is when it is
// drawn (position, scale, opacity, picture), as if the canvas were its parent: its own
// node-to-parent transform places it, with the canvas's lower-left corner at the origin. Each
// sprite keeps its own blend function, so a sprite blending with (ZERO, ONE_MINUS_SRC_COLOR)
// erases the canvas under its white, opaque pixels.
//
// The canvas node is anchored at its centre and has the canvas's size; it shows its texture
// through a sprite of its own. Without a GPU the renderer only counts the work.
#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace engine {

class Canvas : public Node {
public:
    /// Null for a size that is not positive.
    static RefPtr<Canvas> create(int width, int height);

    /// Fills the whole canvas with one colour (components 0..1); what was queued before is
    /// dropped, since the fill covers it.
    void clear(float r, float g, float b, float a);
    void clear(const Color4F& color) { clear(color.r, color.g, color.b, color.a); }
    /// Starts a run of drawing into the canvas.
    void begin();
    /// Draws a node and its children into the canvas as they are now.
    void drawNode(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }
    /// Executes the queued drawing now, through the director's renderer.
    void flush();
    /// Whether anything is queued.
    bool hasPendingDrawing() const { return !passes_.empty(); }

    Texture* getTexture() const { return texture_.get(); }
    /// The sprite that shows the canvas.
    Sprite* getSprite() const { return sprite_.get(); }

    void visit(RenderQueue& queue, const AffineTransform& parentTransform) override;
    void draw(RenderQueue& queue, const AffineTransform& transform) override;
    void updateColor() override;
    const char* engineTypeName() const override { return "Canvas"; }

private:
    Canvas() { anchorPoint_ = {0.5f, 0.5f}; }
    bool initWithSize(int width, int height);
    /// The pass new drawing goes into.
    struct Pass;
    Pass& openPass();

    struct Pass {
        bool clears = false;
        Color4F clearColor;
        RenderQueue queue;
        bool closed = false;
    };
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    std::vector<Pass> passes_;
    // Pictures and program states the queued drawing uses, kept until it is executed.
    std::vector<RefPtr<Ref>> inUse_;
    bool drawing_ = false;
};

} // namespace engine
