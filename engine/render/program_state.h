// Program and ProgramState: a shader program and one node's uniform values for it.
//
// A Program is the linked pair of shader texts; the GPU backend compiles it the first time it is
// drawn with (a failure is logged once and the node is then drawn with the standard program).
// A ProgramState belongs to one node: it holds that node's uniform values and uniform-upload
// callbacks. Each time the backend applies the state before drawing, it uploads the values and
// then runs every callback, which may upload its own data through the Program.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

class Program : public Ref {
public:
    static RefPtr<Program> create(std::string vertexSource, std::string fragmentSource);

    const std::string& vertexSource() const { return vertexSource_; }
    const std::string& fragmentSource() const { return fragmentSource_; }

    /// The graphics library's upload of `count` 3 x 3 float matrices (column-major in the
    /// shader). Valid only inside a uniform callback; ES 2.0 needs transpose == false.
    void setUniformMatrix3fv(int location, int count, bool transpose, const float* values);

    /// Backend data: GL program name, 0 before it is built; failed once building failed.
    uint32_t gpuHandle = 0;
    bool buildFailed = false;
    /// Set by the backend: performs the matrix upload. Null (nothing happens) without a GPU.
    static void (*uploadMatrix3)(int location, int count, bool transpose, const float* values);
    static void (*gpuRelease)(Program&);
    ~Program() override;

private:
    Program(std::string vs, std::string fs) : vertexSource_(std::move(vs)), fragmentSource_(std::move(fs)) {}
    std::string vertexSource_;
    std::string fragmentSource_;
};

/// The standard sprite shaders: the position times the projection matrix, the texture
/// coordinate passed on as "v_texCoord", the vertex colour as "v_fragmentColor".
const std::string& standardVertexShader();
const std::string& standardFragmentShader();

struct UniformLocation {
    std::string name;
    int location = -1;
};

class ProgramState : public Ref {
public:
    using Value = std::variant<float, std::array<float, 2>, std::array<float, 3>, std::array<float, 4>,
                               std::array<float, 9>>;
    using UniformCallback = std::function<void(Program& program, const UniformLocation& uniform)>;

    static RefPtr<ProgramState> create(RefPtr<Program> program);

    Program* getProgram() const { return program_.get(); }

    void setUniformFloat(const std::string& name, float v);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    /// Nine floats, row-major as given; uploaded untransposed.
    void setUniformMat3(const std::string& name, const float* values);
    /// Registers the upload callback of a uniform; a new registration replaces the old one.
    void setUniformCallback(const std::string& name, UniformCallback callback);

    struct UniformValue {
        std::string name;
        Value value;
    };
    struct CallbackEntry {
        std::string name;
        UniformCallback callback;
    };
    const std::vector<UniformValue>& uniformValues() const { return values_; }
    const std::vector<CallbackEntry>& uniformCallbacks() const { return callbacks_; }
    /// Looks a value up by name; null when unset.
    const Value* findValue(const std::string& name) const;

private:
    explicit ProgramState(RefPtr<Program> p) : program_(std::move(p)) {}
    void set(const std::string& name, Value v);
    RefPtr<Program> program_;
    std::vector<UniformValue> values_;
    std::vector<CallbackEntry> callbacks_;
};

} // namespace engine
