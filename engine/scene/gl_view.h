// GLView: the drawing surface as the game sees it: the window's frame size in pixels, the design
// resolution and how the design area is fitted onto the window.
//
// The host creates the real surface (an SDL window, an offscreen context, the Android view) and
// tells the view its frame size. With the exact-fit policy the design area is stretched over the
// whole window, independently in x and y.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"

namespace engine {

enum class ResolutionPolicy { ExactFit };

/// Bits per channel and buffer depths the host asks the GL context for.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
public:
    /// A view with the frame size the host announced (setDefaultFrameSize).
    static RefPtr<GLView> create(const std::string& name);
    static RefPtr<GLView> createWithFrameSize(const std::string& name, Size frameSizeInPixels);

    /// The host announces its surface size before the game starts.
    static void setDefaultFrameSize(Size pixels);
    static Size getDefaultFrameSize();
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getName() const { return name_; }
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size pixels) { frameSize_ = pixels; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size; the frame size until a design resolution is set.
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    /// Window pixels (origin top left) to view coordinates: design points, origin top left.
    Vec2 windowPixelsToView(Vec2 pixels) const;
    /// Pixels per design point along x and y.
    float getScaleX() const;
    float getScaleY() const;

private:
    GLView(std::string name, Size frame) : name_(std::move(name)), frameSize_(frame) {}
    std::string name_;
    Size frameSize_;
    Size designSize_;
    bool hasDesignSize_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

} // namespace engine
