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

}  // namespace dustrun
