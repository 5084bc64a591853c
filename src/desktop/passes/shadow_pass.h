#pragma once
// The sun's shadow map: the scene meshes and trees near the camera, seen from the sun. Run
// before the scene's image is bound; skipped on the frames that keep an earlier map.
#include "desktop/passes/lit_programs.h"
#include "desktop/passes/scene_pass.h"

namespace dustrun {

class ShadowPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Shadows; }
    bool Init(RenderContext& c, std::string& error) override;
    bool Wanted(const RenderContext& c, const FrameState& f) const override;
    void Draw(RenderContext& c, FrameState& f) override;
    bool FlushAfter() const override { return true; }

  private:
    SceneProgram meshes_, trees_;
};

}  // namespace dustrun
