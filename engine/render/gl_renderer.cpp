#include "engine/render/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <variant>

#include "engine/base/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Attribute slots shared by every program, so the vertex layout never depends on the program.
constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;
// Indices are 16-bit in ES 2.0: one draw call covers at most this many quads.
constexpr uint32_t kMaxQuadsPerDraw = 65536 / 4;
// How far from a whole pixel or texel a corner may lie and still count as on it: far less than
// the smallest step of a filter's weights, so linear filtering there picks the texel alone.
constexpr float kGridSlack = 1.0f / 1024.0f;

// The renderer that uploads, the latest one made. Older ones may still live for a moment (a
// host makes the new renderer before the director drops the old one): a texture or program that
// goes is forgotten by every renderer that knows it, so none keeps a pointer to it.
GLRenderer* g_active = nullptr;
std::vector<GLRenderer*>& liveRenderers() {
    static std::vector<GLRenderer*> live;
    return live;
}

// Solid colour (colour layers, the fade veil): the vertex colour alone, with no texture to read.
const char* kSolidFragmentShader = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

// Pictures faded without a tint (white at some opacity, so every premultiplied colour channel
// equals the alpha): the texture times one interpolated value instead of four.
const char* kFadedVertexShader = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
#ifdef GL_ES
varying lowp float v_opacity;
varying mediump vec2 v_texCoord;
#else
varying float v_opacity;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_projection * a_position;
    v_opacity = a_color.a;
    v_texCoord = a_texCoord;
}
)";

const char* kFadedFragmentShader = R"(#ifdef GL_ES
precision mediump float;
varying lowp float v_opacity;
#else
varying float v_opacity;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_opacity;
}
)";

// Pictures drawn untinted at full opacity (most of them): the texture alone.
const char* kPlainFragmentShader = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

void orthographic(float* m, float width, float height, bool topRowFirst) {
    std::fill(m, m + 16, 0.0f);
    m[0] = 2.0f / width;
    m[10] = -1.0f;
    m[15] = 1.0f;
    m[12] = -1.0f;
    if (topRowFirst) {
        // Render targets: y = height lands on the first row of the texture.
        m[5] = -2.0f / height;
        m[13] = 1.0f;
    } else {
        m[5] = 2.0f / height;
        m[13] = -1.0f;
    }
}

// The driver's message about a shader or a program.
std::string infoLog(GLuint object, void (*getiv)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint len = 0;
    getiv(object, GL_INFO_LOG_LENGTH, &len);
    std::string text(static_cast<size_t>(std::max(len, 1)), '\0');
    getLog(object, len, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string hex(GLenum value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// One line for the log: the driver's message with its line breaks folded.
std::string oneLine(std::string s) {
    for (char& c : s) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

GLuint compile(GLenum type, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(type);
    if (!shader) {
        *error = "glCreateShader failed (GL error 0x" + hex(glGetError()) + ")";
        return 0;
    }
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " shader: " + oneLine(infoLog(shader, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLRenderer::GLRenderer() {
    liveRenderers().push_back(this);
    g_active = this;
    Texture::gpuRelease = &GLRenderer::releaseTexture;
    Program::gpuRelease = &GLRenderer::releaseProgram;
    Program::uploadMatrix3 = &GLRenderer::uploadMatrix3;

    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    Texture::setMaxSize(maxTexture);

    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    standard_ = Program::create(standardVertexShader(), standardFragmentShader());
    solid_ = Program::create(standardVertexShader(), kSolidFragmentShader);
    plain_ = Program::create(standardVertexShader(), kPlainFragmentShader);
    faded_ = Program::create(kFadedVertexShader, kFadedFragmentShader);
}

GLRenderer::~GLRenderer() {
    // Everything made here dies with the context: free it and forget the names, so a texture
    // or program that outlives this renderer is uploaded afresh by the next one.
    for (auto& [t, nearest] : textures_) {
        if (t->gpuHandle) glDeleteTextures(1, &t->gpuHandle);
        if (t->gpuFramebuffer) glDeleteFramebuffers(1, &t->gpuFramebuffer);
        t->gpuHandle = 0;
        t->gpuFramebuffer = 0;
    }
    standard_.reset();
    solid_.reset();
    plain_.reset();
    faded_.reset();
    for (auto& [program, info] : programs_) {
        glDeleteProgram(info.name);
        const_cast<Program*>(program)->gpuHandle = 0;
    }
    programs_.clear();
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &whiteTexture_);
    std::vector<GLRenderer*>& live = liveRenderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (g_active == this) g_active = live.empty() ? nullptr : live.back();
    if (!g_active) {
        Texture::gpuRelease = nullptr;
        Texture::setMaxSize(0);
        Program::gpuRelease = nullptr;
        Program::uploadMatrix3 = nullptr;
    }
}

void GLRenderer::setSurfaceSize(int width, int height) {
    surfaceWidth_ = std::max(width, 1);
    surfaceHeight_ = std::max(height, 1);
}

Program* GLRenderer::standardProgram() {
    programInfo(*standard_);
    return standard_.get();
}

// --- Passes --------------------------------------------------------------------------------

void GLRenderer::beginPass(const float* projection, float pixelsPerPointX, float pixelsPerPointY) {
    std::memcpy(projection_, projection, sizeof projection_);
    pixelsPerPointX_ = pixelsPerPointX;
    pixelsPerPointY_ = pixelsPerPointY;
    ++projectionSerial_;
    // Another user of the context (a host overlay, a benchmark's other renderer) may have
    // changed any state: set all of it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    blendEnabled_ = true;
    boundProgram_ = 0;
    boundTexture_ = 0;
    blendKnown_ = false;
}

GLRenderer::Variant GLRenderer::tintOf(const Quad* quads, uint32_t count) {
    // Premultiplied white at opacity a is (a, a, a, a).
    bool white = true;
    for (uint32_t q = 0; q < count; ++q) {
        if (quads[q].empty()) continue;
        for (const Vertex& v : quads[q].corners) {
            const Color4B c = v.color;
            if (c.r != c.a || c.g != c.a || c.b != c.a) return Variant::Tinted;
            white = white && c.a == 255;
        }
    }
    return white ? Variant::Plain : Variant::Faded;
}

bool GLRenderer::samplesTexelCentres(const Texture& texture, const Quad* quads, uint32_t count) const {
    // Linear filtering at a texel's centre gives that texel alone: where every pixel's centre
    // falls on a texel's centre (the picture upright, one texel per pixel, its corners on whole
    // pixels and whole texels), nearest sampling gives the same pixels for less work.
    const auto whole = [](float f) { return std::fabs(f - std::nearbyint(f)) < kGridSlack; };
    const auto same = [](float a, float b) { return std::fabs(a - b) < kGridSlack; };
    const float sx = pixelsPerPointX_, sy = pixelsPerPointY_;
    const auto tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    for (uint32_t q = 0; q < count; ++q) {
        if (quads[q].empty()) continue;
        const Vertex& bl = quads[q].corners[0];
        const Vertex& br = quads[q].corners[1];
        const Vertex& tl = quads[q].corners[2];
        const Vertex& tr = quads[q].corners[3];
        const float x0 = bl.x * sx, x1 = br.x * sx, y0 = bl.y * sy, y1 = tl.y * sy;
        const float u0 = bl.u * tw, u1 = br.u * tw, v0 = bl.v * th, v1 = tl.v * th;
        // Upright: x and u change along the bottom edge only, y and v up the left edge only.
        if (!same(x0, tl.x * sx) || !same(x1, tr.x * sx) || !same(y0, br.y * sy) || !same(y1, tr.y * sy))
            return false;
        if (!same(u0, tl.u * tw) || !same(u1, tr.u * tw) || !same(v0, br.v * th) || !same(v1, tr.v * th))
            return false;
        if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1) || !whole(u0) || !whole(u1) || !whole(v0) ||
            !whole(v1))
            return false;
        // One texel per pixel, either way round (a mirrored picture counts).
        if (!same(std::fabs(x1 - x0), std::fabs(u1 - u0)) || !same(std::fabs(y1 - y0), std::fabs(v1 - v0)))
            return false;
    }
    return true;
}

void GLRenderer::setSampling(Texture& texture, bool nearest) {
    auto it = textures_.find(&texture);
    if (it == textures_.end() || it->second == nearest) return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    it->second = nearest;
}

bool GLRenderer::coversOpaquely(const DrawCommand& first, const Quad* quads, uint32_t count) {
    // Drawing opaque pixels with the usual premultiplied blending changes nothing against
    // writing them straight, and writing is cheaper than reading the screen back.
    if (first.programState || !(first.blend == BlendFunc::alphaPremultiplied())) return false;
    if (first.texture && !first.texture->isOpaque()) return false;
    for (uint32_t q = 0; q < count; ++q) {
        if (quads[q].empty()) continue;
        for (const Vertex& v : quads[q].corners) {
            if (v.color.a != 255) return false;
        }
    }
    return true;
}

void GLRenderer::renderFrame(const RenderQueue& queue, Size designSize) {
    if (surfaceWidth_ <= 0) {
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        setSurfaceSize(vp[2], vp[3]);
    }
    // The design area over the whole surface; without one, a point a pixel.
    const Size area{designSize.width > 0 ? designSize.width : static_cast<float>(surfaceWidth_),
                    designSize.height > 0 ? designSize.height : static_cast<float>(surfaceHeight_)};
    float projection[16];
    orthographic(projection, area.width, area.height, false);
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClear(GL_COLOR_BUFFER_BIT); // nothing draws with depth or stencil
    beginPass(projection, static_cast<float>(surfaceWidth_) / area.width,
              static_cast<float>(surfaceHeight_) / area.height);
    nearestDraws_ = 0;
    drawCalls_ = drawQueue(queue, area);
    quads_ = static_cast<uint32_t>(queue.quads().size());
}

void GLRenderer::renderToTexture(Texture& target, const RenderQueue& queue, const Color4F* clearColor) {
    if (target.width() <= 0 || target.height() <= 0) return;
    ensureFramebuffer(target);
    GLint previousFramebuffer = 0;
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, previousViewport);

    glBindFramebuffer(GL_FRAMEBUFFER, target.gpuFramebuffer);
    glViewport(0, 0, target.width(), target.height());
    if (clearColor) {
        glClearColor(clearColor->r, clearColor->g, clearColor->b, clearColor->a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!queue.empty()) {
        float projection[16];
        orthographic(projection, static_cast<float>(target.width()), static_cast<float>(target.height()),
                     true);
        beginPass(projection, 1.0f, 1.0f);
        targetDrawCalls_ += drawQueue(queue, target.contentSize());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
}

std::vector<uint8_t> GLRenderer::readTexturePixels(Texture& target) {
    if (!target.gpuFramebuffer) return {};
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.gpuFramebuffer);
    std::vector<uint8_t> pixels(static_cast<size_t>(target.width()) * static_cast<size_t>(target.height()) *
                                4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Row 0 of the framebuffer is the first row of the texture: the top of the picture.
    glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    return pixels;
}

// --- Drawing a queue -----------------------------------------------------------------------

void GLRenderer::ensureIndices(uint32_t quads) {
    quads = std::min(quads, kMaxQuadsPerDraw);
    if (quads <= indexQuads_) return;
    uint32_t n = std::max<uint32_t>(quads, std::min<uint32_t>(indexQuads_ * 2, kMaxQuadsPerDraw));
    std::vector<GLushort> indices(static_cast<size_t>(n) * 6);
    for (uint32_t q = 0; q < n; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        GLushort* i = &indices[static_cast<size_t>(q) * 6];
        // Corners BL, BR, TL, TR: triangles 0-1-2 and 2-1-3.
        i[0] = base;
        i[1] = static_cast<GLushort>(base + 1);
        i[2] = static_cast<GLushort>(base + 2);
        i[3] = static_cast<GLushort>(base + 2);
        i[4] = static_cast<GLushort>(base + 1);
        i[5] = static_cast<GLushort>(base + 3);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    indexQuads_ = n;
}

void GLRenderer::setVertexPointers(uint32_t firstQuad) {
    static_assert(sizeof(Vertex) == 20 && std::is_standard_layout_v<Vertex>);
    const auto base = static_cast<uintptr_t>(firstQuad) * sizeof(Quad);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(base + offsetof(Vertex, color)));
}

uint32_t GLRenderer::drawQueue(const RenderQueue& queue, Size area) {
    const auto& commands = queue.commands();
    const auto& quads = queue.quads();
    if (commands.empty() || quads.empty()) return 0;

    // The quads in drawing order, batch by batch.
    queue.makeBatches(batches_, area);
    uint32_t total = 0;
    for (const Batch& b : batches_)
        total += b.quads;
    if (total == 0) return 0;
    staging_.resize(static_cast<size_t>(total) * sizeof(Quad));
    auto* out = reinterpret_cast<Quad*>(staging_.data());
    for (const Batch& b : batches_) {
        for (uint32_t k : b.commands) {
            const DrawCommand& c = commands[k];
            std::memcpy(out, &quads[c.firstQuad], c.quadCount * sizeof(Quad));
            out += c.quadCount;
        }
    }
    const Quad* source = reinterpret_cast<const Quad*>(staging_.data());
    const size_t bytes = static_cast<size_t>(total) * sizeof(Quad);
    if (bytes > vertexCapacity_) vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
    // A fresh store each time, so the driver never waits for draws still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), source);
    ensureIndices(total);

    uint32_t draws = 0;
    uint32_t pointerBase = 0;
    bool pointersSet = false;
    uint32_t next = 0; // first quad of the next batch in the uploaded stream
    for (const Batch& batch : batches_) {
        const DrawCommand& first = *batch.lead;
        uint32_t start = next, count = batch.quads;
        next += count;

        const Variant variant = first.texture ? tintOf(source + start, count) : Variant::Solid;
        ProgramInfo* program = useProgramState(first.programState, variant);
        if (!program) continue;
        GLuint textureName = whiteTexture_;
        if (first.texture) {
            ensureTexture(*first.texture);
            textureName = first.texture->gpuHandle;
        }
        // The solid program reads no texture: leave the binding as it is.
        if (program->solid) textureName = boundTexture_;
        if (textureName != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, textureName);
            boundTexture_ = textureName;
        }
        // Nearest sampling only for the standard program's own drawing: a program of the
        // node's may read around its texture coordinate.
        const bool nearest = first.texture && !first.programState &&
                             samplesTexelCentres(*first.texture, source + start, count);
        if (first.texture && !program->solid) setSampling(*first.texture, nearest);
        const bool blending = !coversOpaquely(first, source + start, count);
        if (blending != blendEnabled_) {
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blendEnabled_ = blending;
        }
        if (blending && (!blendKnown_ || !(boundBlend_ == first.blend))) {
            glBlendFunc(first.blend.src, first.blend.dst);
            boundBlend_ = first.blend;
            blendKnown_ = true;
        }
        while (count > 0) {
            const uint32_t n = std::min(count, kMaxQuadsPerDraw);
            if (!pointersSet || start < pointerBase || start + n > pointerBase + kMaxQuadsPerDraw) {
                pointerBase = start;
                setVertexPointers(pointerBase);
                pointersSet = true;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(start - pointerBase) * 6 *
                                                         sizeof(GLushort)));
            ++draws;
            if (nearest) ++nearestDraws_;
            start += n;
            count -= n;
        }
    }
    return draws;
}

// --- Programs ------------------------------------------------------------------------------

bool GLRenderer::buildProgram(Program& program) {
    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, program.vertexSource(), &error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, program.fragmentSource(), &error) : 0;
    GLuint name = 0;
    if (vs && fs) {
        name = glCreateProgram();
        if (!name) error = "glCreateProgram failed (GL error 0x" + hex(glGetError()) + ")";
    }
    if (name) {
        glAttachShader(name, vs);
        glAttachShader(name, fs);
        glBindAttribLocation(name, kPosition, "a_position");
        glBindAttribLocation(name, kTexCoord, "a_texCoord");
        glBindAttribLocation(name, kColor, "a_color");
        glLinkProgram(name);
        GLint ok = GL_FALSE;
        glGetProgramiv(name, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            error = "link: " + oneLine(infoLog(name, glGetProgramiv, glGetProgramInfoLog));
            glDeleteProgram(name);
            name = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!name) {
        program.buildFailed = true;
        log("GLRenderer: shader program failed to build, drawing with the standard program instead: %s",
            error.c_str());
        return false;
    }
    program.gpuHandle = name;
    ProgramInfo info;
    info.name = name;
    info.projection = glGetUniformLocation(name, "u_projection");
    glUseProgram(name);
    const GLint sampler = glGetUniformLocation(name, "u_texture");
    if (sampler >= 0) glUniform1i(sampler, 0);
    boundProgram_ = name;
    programs_[&program] = std::move(info);
    return true;
}

GLRenderer::ProgramInfo* GLRenderer::programInfo(Program& program) {
    if (program.buildFailed) return nullptr;
    auto it = programs_.find(&program);
    if (it != programs_.end()) return &it->second;
    if (!buildProgram(program)) return nullptr;
    return &programs_[&program];
}

int GLRenderer::uniformLocation(ProgramInfo& info, const std::string& name) {
    auto it = info.locations.find(name);
    if (it != info.locations.end()) return it->second;
    const int location = glGetUniformLocation(info.name, name.c_str());
    info.locations.emplace(name, location);
    return location;
}

GLRenderer::ProgramInfo* GLRenderer::useProgramState(ProgramState* state, Variant variant) {
    ProgramInfo* info = nullptr;
    if (state && state->getProgram()) info = programInfo(*state->getProgram());
    const bool own = info != nullptr;
    // The standard program, or one of its cheaper twins where they draw the same.
    if (!info && variant == Variant::Solid) {
        info = programInfo(*solid_);
        if (info) info->solid = true;
    }
    if (!info && variant == Variant::Plain) info = programInfo(*plain_);
    if (!info && variant == Variant::Faded) info = programInfo(*faded_);
    if (!info) info = programInfo(*standard_);
    if (!info) return nullptr; // the standard program itself cannot be built: nothing to draw with

    if (info->name != boundProgram_) {
        glUseProgram(info->name);
        boundProgram_ = info->name;
    }
    if (info->projectionSerial != projectionSerial_) {
        glUniformMatrix4fv(info->projection, 1, GL_FALSE, projection_);
        info->projectionSerial = projectionSerial_;
    }
    if (own) {
        // The node's uniform values, then its upload callbacks, every time it is drawn.
        for (const auto& u : state->uniformValues()) {
            const int loc = uniformLocation(*info, u.name);
            if (loc < 0) continue;
            std::visit(
                [loc](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, float>) {
                        glUniform1f(loc, v);
                    } else if constexpr (std::is_same_v<T, std::array<float, 2>>) {
                        glUniform2fv(loc, 1, v.data());
                    } else if constexpr (std::is_same_v<T, std::array<float, 3>>) {
                        glUniform3fv(loc, 1, v.data());
                    } else if constexpr (std::is_same_v<T, std::array<float, 4>>) {
                        glUniform4fv(loc, 1, v.data());
                    } else {
                        glUniformMatrix3fv(loc, 1, GL_FALSE, v.data());
                    }
                },
                u.value);
        }
        Program& program = *state->getProgram();
        for (const auto& c : state->uniformCallbacks()) {
            if (!c.callback) continue;
            c.callback(program, UniformLocation{c.name, uniformLocation(*info, c.name)});
        }
    }
    return info;
}

void GLRenderer::uploadMatrix3(int location, int count, bool transpose, const float* values) {
    if (!transpose) {
        glUniformMatrix3fv(location, count, GL_FALSE, values);
        return;
    }
    // ES 2.0 refuses transpose = true: turn the matrices here instead.
    std::vector<float> turned(static_cast<size_t>(count) * 9);
    for (int m = 0; m < count; ++m) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                turned[static_cast<size_t>(m * 9 + c * 3 + r)] = values[m * 9 + r * 3 + c];
        }
    }
    glUniformMatrix3fv(location, count, GL_FALSE, turned.data());
}

void GLRenderer::releaseProgram(Program& program) {
    for (GLRenderer* r : liveRenderers()) {
        auto it = r->programs_.find(&program);
        if (it == r->programs_.end()) continue;
        if (r->boundProgram_ == it->second.name) r->boundProgram_ = 0;
        glDeleteProgram(it->second.name);
        r->programs_.erase(it);
    }
    program.gpuHandle = 0;
}

// --- Textures ------------------------------------------------------------------------------

void GLRenderer::ensureTexture(Texture& texture) {
    if (texture.gpuHandle) return;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // What is left from before is not this upload's (a few at most: a lost context repeats its).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixelsForUpload());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("GLRenderer: picture [%s] of %d x %d pixels could not be uploaded (GL error 0x%x)",
            texture.name().c_str(), texture.width(), texture.height(), error);
    }
    texture.uploaded();
    // Linear filtering and clamping without mipmaps: any picture size is valid in ES 2.0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture.gpuHandle = name;
    textures_.emplace(&texture, false);
}

void GLRenderer::ensureFramebuffer(Texture& target) {
    if (target.gpuFramebuffer) return;
    ensureTexture(target);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.gpuHandle, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("GLRenderer: render target [%s] %dx%d is incomplete (status 0x%x)", target.name().c_str(),
            target.width(), target.height(), status);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    target.gpuFramebuffer = fbo;
}

void GLRenderer::releaseTexture(Texture& texture) {
    for (GLRenderer* r : liveRenderers()) {
        if (r->textures_.erase(&texture) == 0) continue;
        if (texture.gpuHandle) {
            if (r->boundTexture_ == texture.gpuHandle) r->boundTexture_ = 0;
            glDeleteTextures(1, &texture.gpuHandle);
        }
        if (texture.gpuFramebuffer) glDeleteFramebuffers(1, &texture.gpuFramebuffer);
        texture.gpuHandle = 0;
        texture.gpuFramebuffer = 0;
    }
}

} // namespace engine
