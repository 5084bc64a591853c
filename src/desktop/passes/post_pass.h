#pragma once
// Post-processing: the scene's image to the window, with the volume's bloom and grading when
// the quality level allows them, else only scaled.
#include "desktop/gl_targets.h"
#include "desktop/passes/lit_programs.h"
#include "desktop/passes/scene_pass.h"

namespace dustrun {

class PostPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Post; }
    bool Init(RenderContext& c, std::string& error) override;
    bool Wanted(const RenderContext& c, const FrameState& f) const override;
    void Draw(RenderContext& c, FrameState& f) override;

  private:
    void Bloom(RenderContext& c, const FrameState& f, float& bloom);
    SceneProgram bright_, blur_, composite_;
    ColorTarget bloomA_, bloomB_;
};

}  // namespace dustrun
