/*
 * Relates the window's size in pixels to the design area the game is laid out in, and converts
 * points from one to the other by dividing the two sizes per axis. The default frame size and
 * context attributes are kept in this file and shared by every view. create() copies the default,
 * so it has to be set beforehand; a view that exists already changes only through setFrameSize.
 */
#include "engine/scene/gl_view.h"

namespace engine {

namespace {
Size g_defaultFrameSize{768, 1024};
GLContextAttrs g_contextAttrs;
} // namespace

RefPtr<GLView> GLView::create(const std::string& name) {
    return createWithFrameSize(name, g_defaultFrameSize);
}

RefPtr<GLView> GLView::createWithFrameSize(const std::string& name, Size frameSizeInPixels) {
    return RefPtr<GLView>(new GLView(name, frameSizeInPixels));
}

void GLView::setDefaultFrameSize(Size pixels) {
    g_defaultFrameSize = pixels;
}
Size GLView::getDefaultFrameSize() {
    return g_defaultFrameSize;
}
void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_contextAttrs = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return g_contextAttrs;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A zero or negative side leaves the earlier design size and policy in force, so a stored
    // design size can be divided by.
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    hasDesignSize_ = true;
    policy_ = policy;
}

Size GLView::getDesignResolutionSize() const {
    return hasDesignSize_ ? designSize_ : frameSize_;
}

float GLView::getScaleX() const {
    Size d = getDesignResolutionSize();
    return d.width > 0 ? frameSize_.width / d.width : 1.0f;
}

float GLView::getScaleY() const {
    Size d = getDesignResolutionSize();
    return d.height > 0 ? frameSize_.height / d.height : 1.0f;
}

Vec2 GLView::windowPixelsToView(Vec2 pixels) const {
    // The axes are scaled separately: a 960 x 960 frame over a 480 x 320 design gives scales 2 and
    // 3, so pixel (100, 90) becomes (50, 30). A scale of 0, from a frame without size, would
    // divide by zero, so that coordinate passes through unchanged.
    float sx = getScaleX(), sy = getScaleY();
    return {sx > 0 ? pixels.x / sx : pixels.x, sy > 0 ? pixels.y / sy : pixels.y};
}

} // namespace engine
