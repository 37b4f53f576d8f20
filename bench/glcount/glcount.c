/* A thin GL library for the benchmarks: SDL loads it in place of the system's EGL and GLES
 * libraries (SDL_VIDEO_EGL_DRIVER, SDL_VIDEO_GL_DRIVER), so the draw calls that SDL_Renderer
 * makes can be counted. Everything it does not define comes from the real libraries it links. */
#include <dlfcn.h>
#include <stdint.h>
#include <string.h>

#include <EGL/egl.h>
#include <GLES2/gl2.h>

static uint64_t g_draws = 0;

uint64_t salon_glcount_draws(void) { return g_draws; }

/* The real entry points, from the system libraries themselves. */
static void* real(const char* library, const char* name) {
    void* lib = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    return lib ? dlsym(lib, name) : 0;
}

static void (*real_draw_arrays(void))(GLenum, GLint, GLsizei) {
    static void (*fn)(GLenum, GLint, GLsizei) = 0;
    if (!fn) fn = (void (*)(GLenum, GLint, GLsizei))real("libGLESv2.so.2", "glDrawArrays");
    return fn;
}

static void (*real_draw_elements(void))(GLenum, GLsizei, GLenum, const void*) {
    static void (*fn)(GLenum, GLsizei, GLenum, const void*) = 0;
    if (!fn) fn = (void (*)(GLenum, GLsizei, GLenum, const void*))real("libGLESv2.so.2", "glDrawElements");
    return fn;
}

/* Internal names: inside a shared library, the address of an exported function would bind to
 * the system library's definition already loaded by the program. */
static void GL_APIENTRY counting_draw_arrays(GLenum mode, GLint first, GLsizei count) {
    ++g_draws;
    real_draw_arrays()(mode, first, count);
}

static void GL_APIENTRY counting_draw_elements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++g_draws;
    real_draw_elements()(mode, count, type, indices);
}

/* For lookups by name in this library (SDL_VIDEO_GL_DRIVER). */
GL_APICALL void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) { counting_draw_arrays(mode, first, count); }

GL_APICALL void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    counting_draw_elements(mode, count, type, indices);
}

EGLAPI __eglMustCastToProperFunctionPointerType EGLAPIENTRY eglGetProcAddress(const char* name) {
    static __eglMustCastToProperFunctionPointerType (*next)(const char*) = 0;
    if (strcmp(name, "glDrawArrays") == 0) return (__eglMustCastToProperFunctionPointerType)&counting_draw_arrays;
    if (strcmp(name, "glDrawElements") == 0) return (__eglMustCastToProperFunctionPointerType)&counting_draw_elements;
    if (!next) next = (__eglMustCastToProperFunctionPointerType(*)(const char*))real("libEGL.so.1", "eglGetProcAddress");
    return next ? next(name) : 0;
}
