/*
 * Puts lit programs in use with the frame's uniforms, flushes for software rasterisers and frees
 * the shared empty vertex array.
 */
#include "desktop/passes/render_context.h"

namespace dustrun {

RenderContext::RenderContext() = default;

RenderContext::~RenderContext() {
    if (emptyArray) glDeleteVertexArrays(1, &emptyArray);
}

SceneProgram* RenderContext::UseLit(LitProgram kind, const FrameState& f) {
    SceneProgram* p = programs.Get(kind, f);
    if (!p) return nullptr;
    // Must precede SetFrameUniforms, whose glUniform calls write to the current program.
    glUseProgram(p->id());
    SetFrameUniforms(p->id(), f, shadow.texture(), ground.id());
    return p;
}

void RenderContext::FlushSoftware() const {
    if (software) glFlush();
}

}  // namespace dustrun
