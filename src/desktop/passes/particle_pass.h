#pragma once
// Particles in view as camera-facing quads, one instance each: the blended ones, then the
// additive ones (flames, sparks).
#include <epoxy/gl.h>

#include <vector>

#include "desktop/passes/scene_pass.h"

namespace dustrun {

class ParticlePass : public ScenePass {
  public:
    ParticlePass() = default;
    ~ParticlePass() override;
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    RenderPass kind() const override { return RenderPass::Particles; }
    bool Init(RenderContext& c, std::string& error) override;
    void Draw(RenderContext& c, FrameState& f) override;

  private:
    GLuint array_ = 0, buffer_ = 0;
    std::vector<float> vertices_;  // this frame's, reused
};

}  // namespace dustrun
