// Layer and ColorLayer. A layer is the size of the design area unless given another, is placed
// by its lower-left corner, and scales and rotates about its centre. A ColorLayer fills its
// rectangle with one colour and opacity.
#pragma once

#include "engine/render/blend_func.h"
#include "engine/scene/node.h"

namespace engine {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
    const char* engineTypeName() const override { return "Layer"; }

protected:
    Layer() = default;
};

class ColorLayer : public Layer {
public:
    /// The size of the design area.
    static RefPtr<ColorLayer> create(const Color4B& color);
    static RefPtr<ColorLayer> create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& transform) override;
    const char* engineTypeName() const override { return "ColorLayer"; }

protected:
    ColorLayer() = default;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

} // namespace engine
