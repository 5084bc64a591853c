#pragma once
// The lit scene programs, each built for the shadow filter it is drawn with when first needed
// (a scene uses a few of them, and fewer built programs bring the first frame sooner), and the
// uniforms every lit program shares.
#include <string>
#include <unordered_map>

#include "desktop/gl_shader.h"
#include "platform/core/math.h"

namespace dustrun {

struct FrameState;

enum class LitProgram {
    Object,
    ShinyObject,
    Glass,  // car glass
    Instanced,
    Terrain,
    SimpleTerrain,
    Ribbon,
    Water,
    Sky,
    Particle,
    Count
};

// A program with its uniform locations looked up once.
struct SceneProgram {
    ShaderProgram shader;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name);
    GLuint id() const { return shader.id(); }
    void SetMat4(const char* name, const Mat4& m);
    void SetVec3(const char* name, const Vec3& v);
};

class LitPrograms {
  public:
    void SetDialect(GlslDialect dialect) { dialect_ = dialect; }
    GlslDialect dialect() const { return dialect_; }
    // The program for this frame's shadow filter; null when the driver refuses it (said once).
    SceneProgram* Get(LitProgram kind, const FrameState& f);
    // Builds every kind with every shadow filter: false with the reason when one does not build.
    bool BuildEvery(std::string& error) const;
    int built() const { return built_; }  // programs built so far

  private:
    static constexpr int kSides = 5;  // shadow taps per side, 0 none .. 4
    GlslDialect dialect_ = GlslDialect::Core330;
    SceneProgram lit_[static_cast<int>(LitProgram::Count)][kSides];
    bool tried_[static_cast<int>(LitProgram::Count)][kSides] = {};
    int built_ = 0;
};

// The sun, sky, fog and shadow map uniforms of a lit program; binds the shadow map to unit 1
// and the ground's layers to unit 0.
void SetFrameUniforms(GLuint program, const FrameState& f, GLuint shadowMap, GLuint ground);

}  // namespace dustrun
