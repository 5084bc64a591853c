#pragma once
// The visible scene meshes, instanced by mesh and level of detail: the matte ones, then the
// shiny ones with the program that adds the sun's highlight and the sky's reflection.
#include "desktop/passes/scene_pass.h"

namespace dustrun {

class ObjectPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Objects; }
    void Draw(RenderContext& c, FrameState& f) override;
    bool FlushAfter() const override { return true; }
};

// Meshes with an alpha below 1 (ghost cars), blended over the finished scene. They write no
// depth, so what lies behind them shows through, and their own hidden faces are culled.
class SeeThroughPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::SeeThrough; }
    bool Wanted(const RenderContext&, const FrameState& f) const override;
    void Draw(RenderContext& c, FrameState& f) override;
};

}  // namespace dustrun
