/*
 * Draws the trees, then stones, then grass from the terrain's instance lists, all with the one
 * instanced program. Draw first sends changed lists to the GPU, so the counts it reads from the
 * cache match the buffers it draws from.
 */
#include "desktop/passes/decoration_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "desktop/passes/render_context.h"

namespace dustrun {

bool DecorationPass::Init(RenderContext& c, std::string&) {
    c.decoration.Init();
    return true;
}

bool DecorationPass::Wanted(const RenderContext& c, const FrameState&) const {
    return c.terrain != nullptr;
}

void DecorationPass::Draw(RenderContext& c, FrameState& f) {
    TerrainCache& tc = *c.terrain;
    DecorationMeshes& d = c.decoration;
    d.UploadTrees(tc);
    d.UploadDetail(tc);
    SceneProgram* p = c.UseLit(LitProgram::Instanced, f);
    if (!p) return;
    RenderStats& stats = c.stats;
    glUniform1f(p->U("uSway"), f.time);
    glFrontFace(GL_CW);
    GLint override = p->U("uColorOverride");
    // Trees fade in over the last sixth of their distance instead of popping.
    glUniform1f(p->U("uFadeEnd"), f.treeDistance);
    glUniform1f(p->U("uFadeWidth"), f.treeDistance / 6.0f);
    const glm::vec4 bark(0.33f, 0.24f, 0.16f, 1.0f);
    for (int k = 0; k < 4; ++k) {
        // Parts come in pairs: k / 2 picks the tree list and odd k is the trunk, so k = 3 draws
        // broadleaf trunks in bark colour.
        int count = static_cast<int>(tc.treeLists[k / 2].size());
        glUniform4fv(override, 1, glm::value_ptr(k % 2 ? bark : glm::vec4(0.0f)));
        d.treeParts[k].DrawInstanced(count);
        stats.decorationTriangles += d.treeParts[k].indexCount() / 3 * count;
        ++stats.drawCalls;
    }
    // The loop ends on a trunk, so bark would otherwise still be set for the stones.
    glUniform4fv(override, 1, glm::value_ptr(glm::vec4(0.0f)));
    glUniform1f(p->U("uFadeEnd"), f.detailDistance);
    glUniform1f(p->U("uFadeWidth"), f.detailDistance / 4.0f);
    auto draw = [&](const GpuMesh& nearMesh, const GpuMesh& farMesh, GLuint buffer, int near,
                    int all) {
        // Lists must hold the near instances first: with 500 in all and 120 near, 0 to 119 use the
        // near mesh and the other 380 the far one.
        nearMesh.DrawInstancedFrom(buffer, 2, 0, near);
        farMesh.DrawInstancedFrom(buffer, 2, near, all - near);
        stats.decorationTriangles +=
            nearMesh.indexCount() / 3 * near + farMesh.indexCount() / 3 * (all - near);
        stats.drawCalls += 2;
    };
    draw(d.stone, d.farStone, d.instanceBuffers[3], tc.nearStones,
         static_cast<int>(tc.stones.size()));
    glDisable(GL_CULL_FACE);  // blades are seen from both sides
    draw(d.tuft, d.farTuft, d.instanceBuffers[2], tc.nearTufts, static_cast<int>(tc.tufts.size()));
    glEnable(GL_CULL_FACE);
}

}  // namespace dustrun
