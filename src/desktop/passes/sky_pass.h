#pragma once
// The sky with its sun: a full-screen triangle at the far plane, drawn after the opaque things
// so the depth test confines it to the open sky.
#include "desktop/passes/scene_pass.h"

namespace dustrun {

class SkyPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Sky; }
    void Draw(RenderContext& c, FrameState& f) override;
};

}  // namespace dustrun
