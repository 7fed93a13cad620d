/*
 * Turns a pair of GLSL sources into one linked program and owns its GL name. Build runs each
 * source through GlContext and the compiler, links the two stages, and stores the program only
 * once everything has succeeded. A program name of 0 means there is nothing to draw with, and the
 * other methods accept that state.
 */
#include "engine/render/Shader.h"

#include "engine/render/GlApi.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

// Returns 0 on failure, after logging the driver's message and deleting the shader object, so the
// caller has nothing to clean up for that stage.
GLuint Compile(GLenum type, std::string_view authored, std::string_view name) {
    GLuint s = glCreateShader(type);
    std::string source = GlContext::ForThisContext(authored);
    const char* text = source.data();
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(s, 1, &text, &length);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader " + std::string(name) + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

Shader::~Shader() { Release(); }

Shader::Shader(Shader&& other) noexcept : _program(std::exchange(other._program, 0)) {}

Shader& Shader::operator=(Shader&& other) noexcept {
    if (this != &other) {
        Release();
        _program = std::exchange(other._program, 0);
    }
    return *this;
}

bool Shader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    // The old program goes first, so a failed Build leaves the shader invalid, not still holding
    // its previous program.
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    // The fragment stage is not compiled once the vertex stage has failed, so one Build logs at
    // most one compile error.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, name) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks an attached shader for deletion; it is freed together with the program that
    // holds it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader " + std::string(name) + " does not link: " + log);
        glDeleteProgram(p);
        return false;
    }
    _program = p;
    return true;
}

void Shader::Release() {
    // Deleting needs a current context. Without one the name is just forgotten, so a late
    // destructor makes no GL call.
    if (_program && GlContext::IsCurrent()) glDeleteProgram(_program);
    _program = 0;
}

// GL silently ignores uniform writes to location -1, the same value it reports for a name that is
// not active in the program.
int Shader::Uniform(const char* name) const { return _program ? glGetUniformLocation(_program, name) : -1; }

void Shader::Use() const { glUseProgram(_program); }

} // namespace engine
