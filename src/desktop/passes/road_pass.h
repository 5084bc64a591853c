#pragma once
// Ribbons laid on the ground: the roads (built once per scene, following the terrain) and the
// skid marks (rebuilt every frame from the trails).
#include <epoxy/gl.h>

#include <unordered_map>
#include <utility>
#include <vector>

#include "desktop/passes/scene_pass.h"

namespace dustrun {

class RoadRibbon;
class TrailRenderer;

// Ribbon vertices: position, normal, surface (across, along, alpha, unused).
class RibbonBuffer {
  public:
    RibbonBuffer() = default;
    ~RibbonBuffer();
    RibbonBuffer(const RibbonBuffer&) = delete;
    RibbonBuffer& operator=(const RibbonBuffer&) = delete;
    void Init();
    void Send(const std::vector<float>& vertices, GLenum usage) const;
    void Bind() const { glBindVertexArray(array_); }

  private:
    GLuint array_ = 0, buffer_ = 0;
};

class RoadPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Roads; }
    bool Init(RenderContext& c, std::string& error) override;
    bool Wanted(const RenderContext& c, const FrameState& f) const override;
    void Draw(RenderContext& c, FrameState& f) override;
    bool FlushAfter() const override { return true; }
    void Forget() override;

  private:
    void Build(const RenderContext& c, const FrameState& f);  // once per scene

    RibbonBuffer ribbons_;
    std::unordered_map<const RoadRibbon*, std::pair<int, int>> ranges_;  // first, count
    std::vector<float> vertices_;
};

class TrailPass : public ScenePass {
  public:
    RenderPass kind() const override { return RenderPass::Trails; }
    bool Init(RenderContext& c, std::string& error) override;
    void Draw(RenderContext& c, FrameState& f) override;

  private:
    struct Range {
        const TrailRenderer* trail;
        int first, count;
    };
    RibbonBuffer ribbons_;
    std::vector<float> vertices_;  // this frame's, reused
    std::vector<Range> ranges_;
};

}  // namespace dustrun
