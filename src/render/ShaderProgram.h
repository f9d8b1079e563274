#pragma once

#include <string>

namespace Render {

// A linked GLSL ES 3.00 program; deletes it when destroyed. The GL context must be current.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false and tells the compiler's or linker's message.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);

    unsigned int Id() const { return program_; }
    int Uniform(const char* name) const;

private:
    unsigned int program_ = 0;
};

} // namespace Render
