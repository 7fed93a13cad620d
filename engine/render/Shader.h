#pragma once
// One linked GLSL 3.30 program. Created only while a context is current; destroyed with Release()
// (the Renderer calls it before the window closes), never from a static destructor.
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;

    // Compiles and links; on failure writes the driver's message to the error log, named.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    void Release();

    bool IsValid() const { return _program != 0; }
    unsigned Program() const { return _program; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned _program = 0;
};

} // namespace engine
