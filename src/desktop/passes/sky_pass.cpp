#include "desktop/passes/sky_pass.h"

#include "desktop/passes/render_context.h"
#include "platform/render/render_settings.h"

namespace dustrun {

void SkyPass::Draw(RenderContext& c, FrameState& f) {
    SceneProgram* p = c.UseLit(LitProgram::Sky, f);
    if (!p) return;
    // Without the translation: directions only, and far-off points stay precise.
    Mat4 view = f.view;
    view[3] = glm::vec4(0, 0, 0, 1);
    p->SetMat4("uInverseViewProjection", glm::inverse(f.projection * view));
    glUniform1f(p->U("uSunSize"), f.settings->sunSize);
    // At the far plane: only where nothing opaque was drawn.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(c.emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++c.stats.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

}  // namespace dustrun
