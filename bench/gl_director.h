// Benchmark support: the director drawing on GL into the current context.
#pragma once

#include <memory>

#include "engine/render/gl_renderer.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"

/// Gives the director a w x h view (design area the same size, exact fit) and a GL renderer
/// for the context that is current now; the renderer, which the director owns.
inline engine::GLRenderer* useGLDirector(int w, int h) {
    using namespace engine;
    Director* director = Director::getInstance();
    const Size size{static_cast<float>(w), static_cast<float>(h)};
    auto view = GLView::createWithFrameSize("bench", size);
    view->setDesignResolutionSize(size.width, size.height, ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    auto renderer = std::make_unique<GLRenderer>();
    renderer->setSurfaceSize(w, h);
    GLRenderer* gl = renderer.get();
    director->setRenderer(std::move(renderer));
    return gl;
}
