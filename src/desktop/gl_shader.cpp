/*
 * Turns shader bodies into a linked GL program: each body gets its version line, is compiled, and
 * the pair is linked. Build replaces the program it holds only after the link succeeds, so a
 * failed rebuild leaves the earlier one in use. Every step, the destructor included, needs the GL
 * context to be current.
 */
#include "desktop/gl_shader.h"

#include <vector>

namespace dustrun {
namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and is 0 when there is no log; the single
    // zeroed char then still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// Only comments and white space may come before #version in GLSL, so shared declarations belong in
// body, after this line.
std::string VersionedSource(const char* body, GlslDialect dialect) {
    return std::string(dialect == GlslDialect::Es300 ? "#version 300 es\n"
                                                     : "#version 330 core\n") +
           body;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexBody, const char* fragmentBody, GlslDialect dialect,
                          std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, VersionedSource(vertexBody, dialect), error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, VersionedSource(fragmentBody, dialect), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes when the program does, so
    // neither path below has to free it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations fetched from the earlier program don't carry over; ask Uniform again after
    // a rebuild.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

}  // namespace dustrun
