/*
 * Frames the road points in a square, then maps world points to 0..1 fractions of it.
 */
#include "platform/ui/minimap.h"

#include <algorithm>
#include <limits>

namespace dustrun {

void MiniMap::FitToRoads() {
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& road : roads)
        for (Vec2 p : road) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    if (lo.x > hi.x) return;  // nothing to frame
    centre_ = 0.5f * (lo + hi);
    float span = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f});
    // With margin 0.06 the roads fill 0.88 of the square, so an 880 m span gives a 1000 m extent.
    extent_ = span / std::max(1.0f - 2.0f * std::clamp(margin, 0.0f, 0.4f), 0.2f);
}

Vec2 MiniMap::MapPoint(Vec2 world) const {
    Vec2 d = (world - centre_) / extent_;
    return {std::clamp(0.5f + d.x, 0.0f, 1.0f), std::clamp(0.5f - d.y, 0.0f, 1.0f)};
}

}  // namespace dustrun
