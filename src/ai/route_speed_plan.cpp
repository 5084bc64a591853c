#include "ai/route_speed_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/waypoint_circuit.h"
#include "platform/core/math.h"

namespace dustrun {

namespace {
// Bends are measured over a chord of 2 x this many samples, so the curve's small ripples
// between waypoints do not read as tight corners.
constexpr int kBendSpan = 8;
constexpr float kNoLimit = std::numeric_limits<float>::max();

// Curvature (1/m) of the circle through three points; 0 when they lie on a line.
float Curvature(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 ab = b - a, bc = c - b, ca = a - c;
    const float area2 = std::abs(ab.x * bc.z - ab.z * bc.x);  // twice the triangle's area
    const float lengths = glm::length(ab) * glm::length(bc) * glm::length(ca);
    return lengths > 1e-6f ? 2.0f * area2 / lengths : 0.0f;
}
}  // namespace

void RouteSpeedPlan::Build(WaypointCircuit& route, float cornering, float braking) {
    speeds_.clear();
    route.GetRoutePosition(0.0f);  // the circuit learns its length at its first query
    length_ = route.Length();
    if (cornering <= 0.0f || braking <= 0.0f || length_ <= 0.0f) return;
    const int n = std::max(3, static_cast<int>(std::ceil(length_ / kStep)));
    const float step = length_ / static_cast<float>(n);
    std::vector<Vec3> points(n);
    for (int i = 0; i < n; ++i) points[i] = route.GetRoutePosition(static_cast<float>(i) * step);

    speeds_.assign(n, kNoLimit);
    for (int i = 0; i < n; ++i) {
        const float k =
            Curvature(points[(i - kBendSpan + n) % n], points[i], points[(i + kBendSpan) % n]);
        if (k > 1e-6f) speeds_[i] = std::sqrt(cornering / k);
    }
    // Backward from every bend: the speed from which braking still reaches the bend's speed.
    // Twice round the loop carries a bend's braking past the loop's seam.
    const float brakeGain = 2.0f * braking * step;  // m²/s² of speed² shed per sample
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = n - 1; i >= 0; --i) {
            const float next = speeds_[(i + 1) % n];
            if (next < kNoLimit)
                speeds_[i] = std::min(speeds_[i], std::sqrt(next * next + brakeGain));
        }
    }
}

float RouteSpeedPlan::SpeedAt(float distance) const {
    if (speeds_.empty()) return kNoLimit;
    const int n = static_cast<int>(speeds_.size());
    const float at = Repeat(distance, length_) / length_ * static_cast<float>(n);
    const int i = std::min(n - 1, static_cast<int>(at));
    return speeds_[i];
}

}  // namespace dustrun
