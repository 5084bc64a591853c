#include "desktop/passes/object_pass.h"

#include <algorithm>

#include "desktop/passes/render_context.h"

namespace dustrun {

void ObjectPass::Draw(RenderContext& c, FrameState& f) {
    // Matte batches come first in the list, then the shiny ones with their own program.
    auto shiny = std::find_if(f.itemBatches.begin(), f.itemBatches.end(),
                              [](const ObjectBatch& b) { return b.shiny; });
    // Among the shiny ones, sorted by mesh, the car glass lies together and has its own.
    auto isGlass = [](const ObjectBatch& b) { return b.mesh == PrimitiveMesh::CarGlass; };
    auto glass = std::find_if(shiny, f.itemBatches.end(), isGlass);
    auto afterGlass = std::find_if_not(glass, f.itemBatches.end(), isGlass);
    const struct {
        LitProgram program;
        std::vector<ObjectBatch>::const_iterator from, to;
    } runs[] = {{LitProgram::Object, f.itemBatches.begin(), shiny},
                {LitProgram::ShinyObject, shiny, glass},
                {LitProgram::Glass, glass, afterGlass},
                {LitProgram::ShinyObject, afterGlass, f.itemBatches.end()}};
    for (const auto& run : runs) {
        if (run.from == run.to || !c.UseLit(run.program, f)) continue;
        c.objects.Draw(run.from, run.to, true, c.stats.objectTriangles, c.stats);
    }
}

bool SeeThroughPass::Wanted(const RenderContext&, const FrameState& f) const {
    return !f.seeThroughBatches.empty();
}

void SeeThroughPass::Draw(RenderContext& c, FrameState& f) {
    // Depth first, then colour where a face is the nearest of its own mesh: one layer of the
    // ghost shows, not its insides stacked up.
    if (!c.UseLit(LitProgram::Object, f)) return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    c.objects.Draw(f.seeThroughBatches.begin(), f.seeThroughBatches.end(), true,
                   c.stats.objectTriangles, c.stats);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    c.objects.Draw(f.seeThroughBatches.begin(), f.seeThroughBatches.end(), true,
                   c.stats.objectTriangles, c.stats);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
}

}  // namespace dustrun
