#pragma once
// Water surfaces: a waving grid per surface, blended over what lies below. Each surface over a
// terrain gets a small texture of its depth, made once, for the shore's fade.
#include <vector>

#include "desktop/gpu_mesh.h"
#include "desktop/passes/scene_pass.h"
#include "platform/core/math.h"

namespace dustrun {

class WaterSurface;

class WaterPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Water; }
    bool Init(RenderContext& c, std::string& error) override;
    bool Wanted(const RenderContext& c, const FrameState& f) const override;
    void Draw(RenderContext& c, FrameState& f) override;

    ~WaterPass() override;

  private:
    // The depth texture of a surface as it lies now, made when missing or moved.
    GLuint DepthTexture(const WaterSurface& w, const FrameState& f);

    struct Depths {
        const WaterSurface* surface;
        Mat4 model;  // the pose and size it was made for
        const void* terrain;
        GLuint texture;
    };
    GpuMesh grid_;  // 1 m square at scale 1
    std::vector<Depths> depths_;
    std::vector<unsigned char> texels_;  // scratch, kept to spare the allocation
    GLuint deepEverywhere_ = 0;          // for water with no terrain below
};

}  // namespace dustrun
