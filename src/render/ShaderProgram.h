#pragma once

#include <epoxy/gl.h>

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

    GLuint Id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace Render
