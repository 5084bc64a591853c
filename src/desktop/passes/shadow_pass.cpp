/*
 * Draws the scene's casters and then the trees into the sun's depth map, using the matrix and
 * caster batches that culling left in the frame state. When culling keeps an earlier map, Wanted
 * turns the pass down and that map stays in use. Draw changes culling, winding and depth offset as
 * it goes and sets them back at the end.
 */
#include "desktop/passes/shadow_pass.h"

#include "desktop/passes/render_context.h"
#include "desktop/scene_shaders.h"
#include "platform/render/quality_levels.h"

namespace dustrun {

bool ShadowPass::Init(RenderContext& c, std::string& error) {
    using namespace shaders;
    GlslDialect dialect = c.programs.dialect();
    return meshes_.shader.Build(kShadowVertex, kShadowFragment, dialect, error) &&
           trees_.shader.Build(kShadowInstancedVertex, kShadowFragment, dialect, error);
}

bool ShadowPass::Wanted(const RenderContext&, const FrameState& f) const {
    return f.shadows && f.drawShadows;
}

void ShadowPass::Draw(RenderContext& c, FrameState& f) {
    // Culling marked the map as kept before it was drawn. Taking that back forces a fresh attempt
    // next frame, and clearing f.shadows tells the rest of this frame that there is no map.
    if (!c.shadow.Ensure(f.shadowMapSize)) {
        f.shadows = false;
        c.keptShadow.valid = false;
        return;
    }
    // Each comparison with linear filtering reads four texels, for every lit pixel on screen.
    c.shadow.SetNearest(c.software && f.quality->softwareHardShadows);
    c.shadow.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Open meshes (planes, spokes) cast from both sides; there the offset, growing with the
    // face's slope to the sun, keeps their lit side from shadowing itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(meshes_.id());
    meshes_.SetMat4("uLightViewProjection", f.lightViewProjection);
    c.objects.DrawCasters(f.casterBatches.begin(), f.casterBatches.end(), c.stats.shadowTriangles,
                          c.stats);
    if (c.terrain) {
        TerrainCache& tc = *c.terrain;
        DecorationMeshes& d = c.decoration;
        d.UploadTrees(tc);
        glUseProgram(trees_.id());
        trees_.SetMat4("uLightViewProjection", f.lightViewProjection);
        glFrontFace(GL_CCW);
        // Parts 0 and 1 use tree list 0, parts 2 and 3 use list 1. Closed parts draw only their
        // faces turned from the sun, which keeps the lit side from shadowing itself without an
        // offset; open parts need both sides and the offset.
        for (int k = 0; k < 4; ++k) {
            int count = static_cast<int>(tc.treeLists[k / 2].size());
            bool closed = d.treeParts[k].closed();
            if (closed) {
                glDisable(GL_POLYGON_OFFSET_FILL);
                glEnable(GL_CULL_FACE);
            } else {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glDisable(GL_CULL_FACE);
            }
            glCullFace(GL_FRONT);
            d.treeParts[k].DrawInstanced(count);
            c.stats.shadowTriangles += d.treeParts[k].indexCount() / 3 * count;
            ++c.stats.drawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
}

}  // namespace dustrun
