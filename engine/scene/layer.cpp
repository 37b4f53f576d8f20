/*
 * Builds layers in two phases, construction and then init, and lets a colour layer emit its
 * rectangle as a single quad. A factory returns an empty pointer when init fails. The colour and
 * opacity set at init go through Node, which works out the displayed values that draw() reads, so
 * fades cascading from a parent reach the quad without further code here.
 */
#include "engine/scene/layer.h"

#include "engine/render/render_queue.h"
#include "engine/scene/director.h"

namespace engine {

RefPtr<Layer> Layer::create() {
    RefPtr<Layer> l(new Layer());
    if (!l->init()) return {};
    return l;
}

bool Layer::init() {
    if (!Node::init()) return false;
    // The anchor keeps its role as the centre of scaling and rotation, but the position now places
    // the lower-left corner.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color) {
    RefPtr<ColorLayer> l(new ColorLayer());
    if (!l->initWithColor(color)) return {};
    return l;
}

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height) {
    RefPtr<ColorLayer> l(new ColorLayer());
    if (!l->initWithColor(color, width, height)) return {};
    return l;
}

bool ColorLayer::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init must run first because it sets the content size to the whole design area; the
    // requested size then replaces it.
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (contentSize_.empty() || displayedOpacity_ == 0) return;
    const uint8_t a = displayedOpacity_;
    // The blend function expects colours already multiplied by alpha. A red of 200 at opacity 128
    // becomes 200 * 128 / 255 = 100, rounded down.
    const Color4B c{static_cast<uint8_t>(displayedColor_.r * a / 255),
                    static_cast<uint8_t>(displayedColor_.g * a / 255),
                    static_cast<uint8_t>(displayedColor_.b * a / 255), a};
    const float w = contentSize_.width, h = contentSize_.height;
    // The corners go lower left, lower right, upper left, upper right: a zigzag, not a walk round
    // the edge.
    const Vec2 local[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    Quad* q = queue.addQuads(globalZOrder_, nullptr, nullptr, blend_, 1);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(local[i]);
        q->corners[i] = {p.x, p.y, 0.0f, 0.0f, c};
    }
}

} // namespace engine
