#pragma once
// Trees, grass tufts and stones on the terrain, instanced; each fades in with a dither toward
// the end of its distance instead of popping.
#include "desktop/passes/scene_pass.h"

namespace dustrun {

class DecorationPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Decoration; }
    bool Init(RenderContext& c, std::string& error) override;
    bool Wanted(const RenderContext& c, const FrameState& f) const override;
    void Draw(RenderContext& c, FrameState& f) override;
};

}  // namespace dustrun
