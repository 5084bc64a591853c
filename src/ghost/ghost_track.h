#pragma once
// A ghost's path: the poses its car had, timed from its own "Go!", and the pose between them.
// Positions follow a cubic through the neighbouring keyframes (with the recorded velocities
// where the run kept them), so a ghost keyed every half second still rounds its corners; the
// heading turns along the shortest arc.
#include <vector>

#include "platform/core/math.h"

namespace dustrun {

struct GhostPose {
    float time = 0.0f;          // s since the run's "Go!", + after
    Vec3 position{0.0f};        // world, m
    Quat rotation{1, 0, 0, 0};  // world
    Vec3 velocity{0.0f};        // world, m/s; used only when the track says it has them
};

class GhostTrack {
  public:
    GhostTrack() = default;
    // Keyframes in increasing time; ones that do not move on in time are dropped.
    GhostTrack(std::vector<GhostPose> poses, bool velocities);

    bool empty() const { return poses_.empty(); }
    float start() const { return poses_.empty() ? 0.0f : poses_.front().time; }
    float end() const { return poses_.empty() ? 0.0f : poses_.back().time; }
    const std::vector<GhostPose>& poses() const { return poses_; }

    // The pose at `time` s after "Go!": the first keyframe's before the track, the last one's
    // after it. Allocates nothing.
    GhostPose At(float time) const;

  private:
    std::vector<GhostPose> poses_;
    bool velocities_ = false;
};

}  // namespace dustrun
