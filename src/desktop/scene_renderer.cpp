#include "desktop/scene_renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/lit_shader.h"
#include "desktop/primitive_geometry.h"
#include "desktop/terrain_geometry.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/terrain.h"

namespace dustrun {

namespace {}

bool SceneRenderer::Init(GlslDialect dialect, std::string& error) {
    if (!lit_.Build(kLitVertexShader, kLitFragmentShader, dialect, error)) return false;
    u_.model = lit_.Uniform("uModel");
    u_.normalMatrix = lit_.Uniform("uNormalMatrix");
    u_.viewProjection = lit_.Uniform("uViewProjection");
    u_.color = lit_.Uniform("uColor");
    u_.ambient = lit_.Uniform("uAmbient");
    u_.lightCount = lit_.Uniform("uLightCount");
    u_.lightDirection = lit_.Uniform("uLightDirection");
    u_.lightColor = lit_.Uniform("uLightColor");
    u_.cameraPosition = lit_.Uniform("uCameraPosition");
    u_.fog = lit_.Uniform("uFog");
    u_.fogColor = lit_.Uniform("uFogColor");
    u_.fogStart = lit_.Uniform("uFogStart");
    u_.fogEnd = lit_.Uniform("uFogEnd");
    for (std::size_t i = 0; i < primitives_.size(); ++i)
        primitives_[i] = GpuMesh(BuildPrimitive(static_cast<PrimitiveMesh>(i)));
    return true;
}

void SceneRenderer::Draw(Scene* scene, int width, int height) {
    RenderWorld* world = scene ? scene->FindSystem<RenderWorld>() : nullptr;
    RenderSettings defaults;
    const RenderSettings& settings = world ? world->settings() : defaults;

    glViewport(0, 0, width, height);
    glClearColor(settings.skyColor.x, settings.skyColor.y, settings.skyColor.z, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera* camera = world ? world->activeCamera() : nullptr;
    if (!camera || height <= 0) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(lit_.id());

    Mat4 viewProjection =
        camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
        camera->ViewMatrix();
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    Vec3 eye = camera->transform().position();
    glUniform3fv(u_.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(u_.ambient, 1, glm::value_ptr(settings.ambientColor));
    glUniform1i(u_.fog, settings.fog ? 1 : 0);
    glUniform3fv(u_.fogColor, 1, glm::value_ptr(settings.fogColor));
    glUniform1f(u_.fogStart, settings.fogStart);
    glUniform1f(u_.fogEnd, settings.fogEnd);

    Vec3 directions[kMaxLights];
    Vec3 colors[kMaxLights];
    int lightCount = 0;
    for (Light* l : world->lights()) {
        if (lightCount == kMaxLights) break;
        directions[lightCount] = l->direction();
        colors[lightCount] = l->color * l->intensity;
        ++lightCount;
    }
    glUniform1i(u_.lightCount, lightCount);
    if (lightCount) {
        glUniform3fv(u_.lightDirection, lightCount, glm::value_ptr(directions[0]));
        glUniform3fv(u_.lightColor, lightCount, glm::value_ptr(colors[0]));
    }

    for (MeshRenderer* r : world->renderers())
        if (r->visible)
            DrawMesh(primitives_[static_cast<std::size_t>(r->mesh)], r->transform().LocalToWorld(),
                     r->color);
    DrawTerrains(*scene);
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawMesh(const GpuMesh& mesh, const Mat4& model, const Vec3& color) {
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    // Our triangles face out counter-clockwise in right-handed terms; the world is left-handed,
    // so on screen front faces turn clockwise, and a mirroring scale flips them once more.
    bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3fv(u_.color, 1, glm::value_ptr(color));
    mesh.Draw();
}

void SceneRenderer::DrawTerrains(Scene& scene) {
    if (&scene != terrainScene_) {
        terrainMeshes_.clear();
        terrainScene_ = &scene;
    }
    RenderWorld& world = scene.System<RenderWorld>();
    for (Terrain* t : world.terrains()) {
        auto it = terrainMeshes_.find(t);
        if (it == terrainMeshes_.end() || it->second.version != t->version())
            it = terrainMeshes_
                     .insert_or_assign(t, TerrainMesh{t->version(), GpuMesh(BuildTerrainMesh(*t))})
                     .first;
        DrawMesh(it->second.mesh, t->transform().LocalToWorld(), t->color);
    }
}

}  // namespace dustrun
