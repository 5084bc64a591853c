/*
 * Turns a program kind and the frame's shadow filter into a GL program and fills the uniforms the
 * lit shaders share. LitPrograms::Get picks a slot by kind and filter side, builds it at the first
 * request and remembers the attempt whatever its outcome. BuildLit joins the fragment source from
 * the parts SourceOf names. SceneProgram keeps uniform locations by name, while SetFrameUniforms
 * asks GL for them on each call. Both write to the program in use, so glUseProgram has to come
 * first.
 */
#include "desktop/passes/lit_programs.h"

#include <cstdio>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/passes/render_frame.h"
#include "desktop/scene_shaders.h"
#include "platform/render/render_world.h"

namespace dustrun {
namespace {

struct LitSource {
    const char* vertex;
    const char* fragment;
    const char* defines;
    bool shadowed;  // reads the shadow map; the others are built once
};

// Kinds may share one pair of sources and differ only by a define. Count leaves the switch and
// gets the sky's sources, so every path returns a usable value.
LitSource SourceOf(LitProgram kind) {
    using namespace shaders;
    switch (kind) {
        case LitProgram::Object:
            return {kObjectVertex, kObjectFragment, "", true};
        case LitProgram::ShinyObject:
            return {kObjectVertex, kObjectFragment, "#define SHINY\n", true};
        case LitProgram::Glass:
            return {kObjectVertex, kObjectFragment, "#define GLASS\n", true};
        case LitProgram::Instanced:
            return {kInstancedVertex, kInstancedFragment, "", true};
        case LitProgram::Terrain:
            return {kTerrainVertex, kTerrainFragment, "", true};
        case LitProgram::SimpleTerrain:
            return {kTerrainVertex, kTerrainFragment, "#define TERRAIN_SIMPLE\n", true};
        case LitProgram::Ribbon:
            return {kRibbonVertex, kRibbonFragment, "", true};
        case LitProgram::Water:
            return {kWaterVertex, kWaterFragment, "", true};
        case LitProgram::Sky:
            return {kSkyVertex, kSkyFragment, "", false};
        case LitProgram::Particle:
            return {kParticleVertex, kParticleFragment, "", true};
        case LitProgram::Count:
            break;
    }
    return {kSkyVertex, kSkyFragment, "", false};
}

bool BuildLit(ShaderProgram& p, LitProgram kind, int side, GlslDialect dialect,
              std::string& error) {
    LitSource source = SourceOf(kind);
    // The defines go ahead of the lighting chunk because a macro only affects the text after it.
    // ShinyObject with side 3 starts with SHADOW_SIDE 3, then SHINY, then the chunk, then its own
    // fragment code.
    std::string body = "#define SHADOW_SIDE " + std::to_string(side) + "\n" + source.defines +
                       shaders::kLightingChunk + source.fragment;
    return p.Build(source.vertex, body.c_str(), dialect, error);
}

}  // namespace

GLint SceneProgram::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    GLint at = shader.Uniform(name);
    // Whatever the lookup answers is kept, so a name the program lacks is also asked for only
    // once. The entries hold only as long as the shader is not built again.
    uniforms.emplace(name, at);
    return at;
}

void SceneProgram::SetMat4(const char* name, const Mat4& m) {
    glUniformMatrix4fv(U(name), 1, GL_FALSE, glm::value_ptr(m));
}

void SceneProgram::SetVec3(const char* name, const Vec3& v) {
    glUniform3fv(U(name), 1, glm::value_ptr(v));
}

SceneProgram* LitPrograms::Get(LitProgram kind, const FrameState& f) {
    // With shadowSide 3 the terrain uses slot 3, or slot 0 when shadows are off; the sky uses slot
    // 0 either way. The side indexes the tables directly, so it must stay within 0 to 4.
    int side = SourceOf(kind).shadowed && f.shadows ? f.shadowSide : 0;
    auto k = static_cast<std::size_t>(kind);
    auto i = static_cast<std::size_t>(side);
    SceneProgram& program = lit_[k][i];
    if (!tried_[k][i]) {
        // Marked before the build, so a refused program is not compiled and reported again every
        // frame.
        tried_[k][i] = true;
        ++built_;
        std::string error;
        // The sources are ours, so only a driver that refuses them gets here: say so once,
        // and draw the rest.
        if (!BuildLit(program.shader, kind, side, dialect_, error))
            std::fprintf(stderr, "dustrun: a shader did not build: %s\n", error.c_str());
    }
    return program.id() ? &program : nullptr;
}

// Builds into a local program, leaving the table, the tried marks and the count untouched. Ten
// kinds with five sides make 50 builds, and the first failure ends the loop with its reason in
// error.
bool LitPrograms::BuildEvery(std::string& error) const {
    for (int k = 0; k < static_cast<int>(LitProgram::Count); ++k)
        for (int side = 0; side < kSides; ++side) {
            ShaderProgram p;
            if (!BuildLit(p, static_cast<LitProgram>(k), side, dialect_, error)) return false;
        }
    return true;
}

void SetFrameUniforms(GLuint program, const FrameState& f, GLuint shadowMap, GLuint ground) {
    // A name the program does not use gives location -1, which glUniform ignores, so one list
    // serves programs that use different parts of it.
    auto u = [program](const char* n) { return glGetUniformLocation(program, n); };
    const RenderSettings& s = *f.settings;
    glUniformMatrix4fv(u("uViewProjection"), 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform3fv(u("uSunDirection"), 1, glm::value_ptr(f.sunDirection));
    glUniform3fv(u("uSunColor"), 1, glm::value_ptr(f.sunColor));
    glUniform3fv(u("uAmbient"), 1, glm::value_ptr(s.ambientColor));
    glUniform3fv(u("uSkyColor"), 1, glm::value_ptr(s.skyColor));
    glUniform3fv(u("uHorizonColor"), 1, glm::value_ptr(s.horizonColor));
    glUniform3fv(u("uCameraPosition"), 1, glm::value_ptr(f.eye));
    glUniform1i(u("uFog"), s.fog ? 1 : 0);
    glUniform3fv(u("uFogColor"), 1, glm::value_ptr(s.fogColor));
    glUniform1f(u("uFogStart"), s.fogStart);
    glUniform1f(u("uFogEnd"), s.fogEnd);
    glUniform1f(u("uShadowTexel"), f.shadowTexel);
    glUniform2f(u("uShadowScale"), f.shadowTexelWorld, f.shadowDepthPerMetre);
    glUniformMatrix4fv(u("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
    // Samplers take a texture unit's number, not a texture's name; these must match the units
    // bound below.
    glUniform1i(u("uShadowMap"), 1);
    glUniform1i(u("uGround"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadows ? shadowMap : 0);
    // Unit 0 is bound last and stays active, so a later glBindTexture without its own
    // glActiveTexture lands there.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, ground);
}

}  // namespace dustrun
