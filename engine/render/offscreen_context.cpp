/*
 * Brings up a windowless GL ES 2.0 context through EGL's surfaceless platform and gives it a
 * renderbuffer-backed framebuffer that can be resized, read back or saved as a PNG. create runs
 * init, which stores the display and the context as soon as each exists, so after a failure
 * halfway the destructor knows what to undo. The GL calls act on whichever context is current, so
 * with several alive makeCurrent must come before resize, readPixels or writePNG. A saved picture
 * passes from readPixels through readFramebufferTopDown to writePNGFile.
 */
#include "engine/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// eglGetError also resets the stored error, so call this straight after the failed EGL call and
// only once. The Emscripten branch of init never calls it, hence maybe_unused.
[[maybe_unused]] std::string eglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%x)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    // A bare strstr would accept part of a longer name: "GL_OES_rgb8" is found inside
    // "GL_OES_rgb8_rgba8", but the next character is '_', so the search goes on one character
    // further.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

} // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height, std::string* error) {
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    std::string why;
    // On failure c is destroyed on return, and its destructor releases whatever init had stored by
    // then.
    if (!c->init(width, height, &why)) {
        if (error) *error = "offscreen GL ES 2.0 context: " + why;
        return nullptr;
    }
    return c;
}

bool OffscreenContext::init(int width, int height, std::string* error) {
#ifdef __EMSCRIPTEN__
    // A browser's GL is its page's canvas: there is no surfaceless EGL to draw into offscreen.
    (void)width;
    (void)height;
    *error = "the browser has no offscreen EGL context (headless --gl runs natively)";
    return false;
#else
    // Mesa reports the ES version it is told to; the game targets exactly ES 2.0.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        *error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        *error = eglError("eglGetPlatformDisplay");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        *error = eglError("eglInitialize");
        return false;
    }
    // Stored only once eglInitialize has succeeded: a null display_ tells the destructor that
    // there is nothing to release.
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        *error = eglError("eglBindAPI");
        return false;
    }
    // Left out, EGL_SURFACE_TYPE would default to EGL_WINDOW_BIT and rule out configs without
    // window support; a mask of 0 asks for no kind of surface.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // Surfaceless contexts need no config; take one when there is one for the driver's sake.
    if (!eglChooseConfig(display, configAttrs, &config, 1, &configs) || configs == 0)
        config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        *error = eglError("eglCreateContext");
        return false;
    }
    // Stored before eglMakeCurrent, so that the destructor still destroys the context when that
    // call fails.
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        *error = eglError("eglMakeCurrent");
        return false;
    }
    // makeFramebuffer reads these, so they are set first. A side of zero or less becomes 1:
    // create(0, 600) gives a 1 x 600 screen.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    makeFramebuffer();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the screen framebuffer is incomplete";
        return false;
    }
    return true;
#endif
}

OffscreenContext::~OffscreenContext() {
    if (!display_) return;
    auto display = static_cast<EGLDisplay>(display_);
    if (context_) {
        // The framebuffer and renderbuffer names belong to this context, so it has to be current
        // while they are deleted. It is then unbound because EGL puts off destroying a context
        // that is still current. The thread is left with no current context, so another one in use
        // must be made current again.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
        dropFramebuffer();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(context_));
    }
    // The display stays initialised: EGL shares it across the process, and terminating it
    // would pull it from under any other context still alive.
}

// Resets the viewport along with the binding, so drawing covers the whole screen whatever an
// earlier pass set. On failure neither is touched.
bool OffscreenContext::makeCurrent() {
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_))) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    return true;
}

void OffscreenContext::endFrame() {
    glFlush();
}

// Needs the context current and width_ and height_ set. Leaves the new framebuffer bound, which
// the completeness check in init relies on.
void OffscreenContext::makeFramebuffer() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    // Core ES 2.0 promises only 16-bit colour renderbuffers, so RGBA8 depends on the extension.
    // The RGBA4 fallback keeps 4 bits per channel, and pixels read back are then coarser.
    glRenderbufferStorage(GL_RENDERBUFFER,
                          hasExtension(extensions, "GL_OES_rgb8_rgba8") ? GL_RGBA8_OES : GL_RGBA4, width_,
                          height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    // Colour alone: nothing draws with depth or stencil, and without them Mesa fills a quad as
    // one rectangle instead of two triangles.
    glViewport(0, 0, width_, height_);
}

void OffscreenContext::dropFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    // Zeroed names make a second call delete nothing.
    framebuffer_ = colorBuffer_ = 0;
}

// A side of zero or less leaves the old screen in place, and an unchanged size keeps its contents.
// Otherwise the framebuffer is generated anew, so a name taken earlier from framebuffer() must be
// fetched again.
void OffscreenContext::resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    dropFramebuffer();
    width_ = width;
    height_ = height;
    makeFramebuffer();
}

// Puts the caller's framebuffer binding back, so a read in the middle of a pass into another
// target does not redirect that pass.
std::vector<uint8_t> OffscreenContext::readPixels() const {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    std::vector<uint8_t> pixels = readFramebufferTopDown(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

std::vector<uint8_t> readFramebufferTopDown(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Rows are packed without padding, as the row offsets below assume. The setting stays in the
    // context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's first row is the bottom one.
    std::vector<uint8_t> topDown(bottomUp.size());
    // With height 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    return topDown;
}

bool OffscreenContext::writePNG(const std::string& path, std::string* error) const {
    const std::vector<uint8_t> pixels = readPixels();
    return writePNGFile(path, width_, height_, pixels.data(), error);
}

bool writePNGFile(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
    if (width <= 0 || height <= 0 || !rgba) {
        if (error) *error = "nothing to write";
        return false;
    }
    // The last argument is the distance between rows in bytes: 100 pixels of 4 bytes give 400.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
        if (error) *error = "cannot write PNG file [" + path + "]";
        return false;
    }
    return true;
}

} // namespace engine
