/*
 * Draws the chunks that culling listed in c.terrain, building a chunk's mesh at a level when its
 * slot is still empty. Culling must run first: it sizes the mesh table to the chunks and empties
 * it when the terrain's version changes.
 */
#include "desktop/passes/terrain_pass.h"

#include <algorithm>

#include "desktop/passes/render_context.h"
#include "desktop/terrain_lod.h"
#include "platform/core/scene_object.h"
#include "platform/render/quality_levels.h"
#include "platform/render/terrain.h"

namespace dustrun {

bool TerrainPass::Wanted(const RenderContext& c, const FrameState&) const {
    return c.terrain != nullptr;
}

void TerrainPass::Draw(RenderContext& c, FrameState& f) {
    TerrainCache& tc = *c.terrain;
    const Terrain& t = *tc.terrain;
    SceneProgram* p =
        c.UseLit(f.quality->detailedTerrain ? LitProgram::Terrain : LitProgram::SimpleTerrain, f);
    if (!p) return;
    p->SetMat4("uModel", t.transform().LocalToWorld());
    p->SetVec3("uDirtTint", t.color);
    glUniform1f(p->U("uShore"), t.shoreHeight);
    glUniform1f(p->U("uReflection"), f.environmentReflection);
    // Clockwise triangles count as front faces here, the reverse of GL's default.
    glFrontFace(GL_CW);
    // 5% of the terrain's height but at least 1: a maxHeight of 60 gives 3, one of 10 gives 1.
    float skirt = std::max(1.0f, t.maxHeight * 0.05f);
    for (const TerrainCache::VisibleChunk& v : tc.visible) {
        auto chunk = static_cast<std::size_t>(v.chunk);
        GpuMesh& mesh = tc.meshes[chunk][static_cast<std::size_t>(v.level)];
        if (mesh.empty()) {
            mesh = GpuMesh(BuildTerrainChunkMesh(t, tc.chunks[chunk], v.level, skirt));
            ++c.stats.firstUses;
        }
        mesh.Draw();
        c.stats.terrainTriangles += mesh.indexCount() / 3;
        ++c.stats.drawCalls;
    }
}

}  // namespace dustrun
