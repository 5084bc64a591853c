#pragma once
// One pass of a frame. The renderer runs its passes in order; a pass says whether this frame,
// at this quality level, wants it, and draws with what the frame's culling chose.
#include <string>

#include "desktop/passes/render_stats.h"

namespace dustrun {

struct FrameState;
struct RenderContext;

class ScenePass {
  public:
    virtual ~ScenePass() = default;
    virtual RenderPass kind() const = 0;
    // Makes the pass's own GL objects (a current context); false with the reason on failure.
    virtual bool Init(RenderContext&, std::string& /*error*/) { return true; }
    virtual bool Wanted(const RenderContext&, const FrameState&) const { return true; }
    virtual void Draw(RenderContext& c, FrameState& f) = 0;
    // A software rasteriser shades this pass's work while the next is binned.
    virtual bool FlushAfter() const { return false; }
    // The scene changed: drop what belonged to the previous one.
    virtual void Forget() {}
};

}  // namespace dustrun
