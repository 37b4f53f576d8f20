/*
 * Holds shader sources and the uniform values set for them, and reaches the GPU only through two
 * static function pointers, so programs can live and die without a graphics library. The typed
 * setters pack their arguments into a Value and pass it to set, which keeps one entry per name in
 * order of first setting.
 */
#include "engine/render/program_state.h"

namespace engine {

void (*Program::uploadMatrix3)(int, int, bool, const float*) = nullptr;
void (*Program::gpuRelease)(Program&) = nullptr;

RefPtr<Program> Program::create(std::string vertexSource, std::string fragmentSource) {
    return RefPtr<Program>(new Program(std::move(vertexSource), std::move(fragmentSource)));
}

Program::~Program() {
    // Handle 0 means the program was never built, so there is nothing to release.
    if (gpuHandle != 0 && gpuRelease) gpuRelease(*this);
}

void Program::setUniformMatrix3fv(int location, int count, bool transpose, const float* values) {
    // GL reports location -1 for a uniform that is not active in the linked program; such uploads
    // are skipped.
    if (uploadMatrix3 && location >= 0) uploadMatrix3(location, count, transpose, values);
}

// The render queue compares vertex sources with this text, so a program counts as standard only
// when its text matches exactly.
const std::string& standardVertexShader() {
    static const std::string text = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
    return text;
}

const std::string& standardFragmentShader() {
    // Texture coordinates need medium precision: low precision cannot address big pictures.
    static const std::string text = R"(#ifdef GL_ES
precision mediump float;
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";
    return text;
}

RefPtr<ProgramState> ProgramState::create(RefPtr<Program> program) {
    return RefPtr<ProgramState>(new ProgramState(std::move(program)));
}

void ProgramState::set(const std::string& name, Value v) {
    // Replacing keeps the entry's position but may change its type: a float followed by a vec2
    // under one name leaves the vec2.
    for (auto& u : values_) {
        if (u.name == name) {
            u.value = std::move(v);
            return;
        }
    }
    values_.push_back({name, std::move(v)});
}

void ProgramState::setUniformFloat(const std::string& name, float v) {
    set(name, v);
}
void ProgramState::setUniformVec2(const std::string& name, float x, float y) {
    set(name, std::array<float, 2>{x, y});
}
void ProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    set(name, std::array<float, 3>{x, y, z});
}
void ProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    set(name, std::array<float, 4>{x, y, z, w});
}
// Copies nine floats, so the caller's array must hold that many but need not outlive the call.
void ProgramState::setUniformMat3(const std::string& name, const float* m) {
    std::array<float, 9> a{};
    for (int i = 0; i < 9; ++i)
        a[static_cast<size_t>(i)] = m[i];
    set(name, a);
}

// An empty callback is stored like any other; it does not remove the entry.
void ProgramState::setUniformCallback(const std::string& name, UniformCallback callback) {
    for (auto& c : callbacks_) {
        if (c.name == name) {
            c.callback = std::move(callback);
            return;
        }
    }
    callbacks_.push_back({name, std::move(callback)});
}

// The pointer leads into values_, so setting a new name may invalidate it.
const ProgramState::Value* ProgramState::findValue(const std::string& name) const {
    for (auto& u : values_) {
        if (u.name == name) return &u.value;
    }
    return nullptr;
}

} // namespace engine
