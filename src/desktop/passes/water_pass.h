#pragma once
// Water surfaces: a waving grid per surface, blended over what lies below.
#include "desktop/gpu_mesh.h"
#include "desktop/passes/scene_pass.h"

namespace dustrun {

class WaterPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Water; }
    bool Init(RenderContext& c, std::string& error) override;
    bool Wanted(const RenderContext& c, const FrameState& f) const override;
    void Draw(RenderContext& c, FrameState& f) override;

  private:
    GpuMesh grid_;  // 1 m square at scale 1
};

}  // namespace dustrun
