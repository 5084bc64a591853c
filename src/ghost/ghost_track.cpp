/*
 * Stores a ghost's keyframes and interpolates between them. The constructor makes the times
 * strictly increasing, and At() relies on that both for its binary search and for its divisions by
 * time differences.
 */
#include "ghost/ghost_track.h"

#include <algorithm>
#include <utility>

namespace dustrun {

GhostTrack::GhostTrack(std::vector<GhostPose> poses, bool velocities) : velocities_(velocities) {
    poses_.reserve(poses.size());
    // Times 0, 0.5, 0.5, 0.4, 1 are kept as 0, 0.5, 1. No two kept poses share a time, so no span
    // in At() is zero.
    for (const GhostPose& p : poses)
        if (poses_.empty() || p.time > poses_.back().time) poses_.push_back(p);
}

GhostPose GhostTrack::At(float time) const {
    if (poses_.empty()) return {};
    if (time <= poses_.front().time) return poses_.front();
    if (time >= poses_.back().time) return poses_.back();
    // Finds the first pose later than `time`. The two returns above have ruled out both ends, so
    // it exists and has a pose before it.
    auto next = std::upper_bound(poses_.begin(), poses_.end(), time,
                                 [](float t, const GhostPose& p) { return t < p.time; });
    const std::size_t i1 = static_cast<std::size_t>(next - poses_.begin()), i0 = i1 - 1;
    const GhostPose &a = poses_[i0], &b = poses_[i1];
    const float span = b.time - a.time;
    const float u = (time - a.time) / span;
    // Tangents in m per unit of u: the recorded velocities, or the slope through the
    // neighbours (Catmull-Rom on uneven spacing), one-sided at the ends.
    Vec3 ta, tb;
    if (velocities_) {
        ta = a.velocity * span;
        tb = b.velocity * span;
    } else {
        const GhostPose& before = i0 > 0 ? poses_[i0 - 1] : a;
        const GhostPose& after = i1 + 1 < poses_.size() ? poses_[i1 + 1] : b;
        // Multiplying by span turns m/s into metres per unit of u: neighbours 6 m and 1.5 s apart
        // give 4 m/s, which over a 0.5 s span is a tangent of 2 m.
        ta = (b.position - before.position) / (b.time - before.time) * span;
        tb = (after.position - a.position) / (after.time - a.time) * span;
    }
    const float u2 = u * u, u3 = u2 * u;
    GhostPose out;
    out.time = time;
    // Cubic Hermite weights: u = 0 gives exactly a.position and u = 1 exactly b.position, so the
    // path runs through its keyframes.
    out.position = (2 * u3 - 3 * u2 + 1) * a.position + (u3 - 2 * u2 + u) * ta +
                   (-2 * u3 + 3 * u2) * b.position + (u3 - u2) * tb;
    // The derivative of the same cubic by u; dividing by span brings it back to m/s.
    out.velocity = ((6 * u2 - 6 * u) * a.position + (3 * u2 - 4 * u + 1) * ta +
                    (-6 * u2 + 6 * u) * b.position + (3 * u2 - 2 * u) * tb) /
                   span;
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, u));
    return out;
}

}  // namespace dustrun
