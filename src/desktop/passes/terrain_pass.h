#pragma once
// The terrain: the chunks in view, nearest first, each at the level of detail its distance
// allows; a chunk's mesh at a level is built the first time it is drawn at it.
#include "desktop/passes/scene_pass.h"

namespace dustrun {

class TerrainPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Terrain; }
    bool Wanted(const RenderContext& c, const FrameState& f) const override;
    void Draw(RenderContext& c, FrameState& f) override;
};

}  // namespace dustrun
