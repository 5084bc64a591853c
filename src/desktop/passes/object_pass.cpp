#include "desktop/passes/object_pass.h"

#include <algorithm>

#include "desktop/passes/render_context.h"

namespace dustrun {

void ObjectPass::Draw(RenderContext& c, FrameState& f) {
    // Matte batches come first in the list, then the shiny ones with their own program.
    auto shiny = std::find_if(f.itemBatches.begin(), f.itemBatches.end(),
                              [](const ObjectBatch& b) { return b.shiny; });
    for (bool pass : {false, true}) {
        auto from = pass ? shiny : f.itemBatches.begin();
        auto to = pass ? f.itemBatches.end() : shiny;
        if (from == to) continue;
        if (!c.UseLit(pass ? LitProgram::ShinyObject : LitProgram::Object, f)) continue;
        c.objects.Draw(from, to, true, c.stats.objectTriangles, c.stats);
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
