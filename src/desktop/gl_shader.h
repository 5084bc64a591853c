#pragma once
// Shader programs from sources kept valid as both GLSL 330 core and GLSL ES 300: the sources
// carry no version line, one is put in front for the context at hand.
#include <epoxy/gl.h>

#include <string>

namespace dustrun {

enum class GlslDialect { Core330, Es300 };

std::string VersionedSource(const char* body, GlslDialect dialect);

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log in `error`.
    bool Build(const char* vertexBody, const char* fragmentBody, GlslDialect dialect,
               std::string& error);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint program_ = 0;
};

}  // namespace dustrun
