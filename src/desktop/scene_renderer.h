#pragma once
// Draws a scene's RenderWorld: every visible MeshRenderer and the terrain through the active
// camera, lit by its lights and fogged by its RenderSettings, over the sky colour.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "desktop/gl_shader.h"
#include "desktop/gpu_mesh.h"
#include "platform/core/math.h"

namespace dustrun {

class Scene;
class Terrain;

class SceneRenderer {
  public:
    // Needs a current GL context; false with the reason when the shader does not build.
    bool Init(GlslDialect dialect, std::string& error);
    // Draws into the bound framebuffer of width x height pixels. A null scene clears only.
    void Draw(Scene* scene, int width, int height);

  private:
    void DrawTerrains(Scene& scene);
    void DrawMesh(const GpuMesh& mesh, const Mat4& model, const Vec3& color);

    struct TerrainMesh {
        std::uint64_t version;
        GpuMesh mesh;
    };

    ShaderProgram lit_;
    std::array<GpuMesh, 5> primitives_;  // by PrimitiveMesh
    std::unordered_map<const Terrain*, TerrainMesh> terrainMeshes_;
    const Scene* terrainScene_ = nullptr;  // the cache holds this scene's terrains
    struct Uniforms {
        GLint model, normalMatrix, viewProjection, color, ambient, lightCount, lightDirection,
            lightColor, cameraPosition, fog, fogColor, fogStart, fogEnd;
    } u_{};
};

}  // namespace dustrun
