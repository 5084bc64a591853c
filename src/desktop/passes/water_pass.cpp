#include "desktop/passes/water_pass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "desktop/passes/render_context.h"
#include "desktop/primitive_geometry.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"
#include "platform/render/water_surface.h"

namespace dustrun {

bool WaterPass::Init(RenderContext&, std::string&) {
    MeshData grid;
    const int cells = 24;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            grid.vertices.push_back(
                {{static_cast<float>(i) / cells - 0.5f, 0.0f, static_cast<float>(j) / cells - 0.5f},
                 {0, 1, 0}});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            auto a = static_cast<std::uint32_t>(j * (cells + 1) + i), b = a + 1, c = a + cells + 1,
                 d = c + 1;
            grid.indices.insert(grid.indices.end(), {a, c, b, b, c, d});
        }
    grid_ = GpuMesh(grid);
    return true;
}

bool WaterPass::Wanted(const RenderContext&, const FrameState& f) const {
    return !f.world->waters().empty();
}

void WaterPass::Draw(RenderContext& c, FrameState& f) {
    SceneProgram* p = c.UseLit(LitProgram::Water, f);
    if (!p) return;
    glUniform1f(p->U("uTime"), f.time);
    glUniform1f(p->U("uReflection"), f.environmentReflection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    for (const WaterSurface* w : f.world->waters()) {
        Mat4 model =
            w->transform().LocalToWorld() * glm::scale(Mat4(1.0f), Vec3(w->sizeX, 1.0f, w->sizeZ));
        p->SetMat4("uModel", model);
        p->SetVec3("uShallow", w->color);
        p->SetVec3("uDeep", w->deepColor);
        glUniform1f(p->U("uWave"), w->waveScale);
        glUniform1f(p->U("uTime"), f.time * w->waveSpeed);
        grid_.Draw();
        ++c.stats.drawCalls;
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

}  // namespace dustrun
