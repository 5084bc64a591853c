/*
 * Turns an ordered list of waypoints into a table of positions and running distances, then answers
 * position and direction queries from it. A query wraps its distance into the loop, finds the
 * segment that holds it and interpolates there. The table is built at Init, or at the first query
 * if the waypoints came later; lookups do not rebuild it, so waypoints moved afterwards need
 * DrawRoute. Distances add up the straight gaps between waypoints, even when the curve is used.
 */
#include "ai/waypoint_circuit.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace dustrun {

void WaypointCircuit::Init() {
    // With fewer than two waypoints the table stays empty, which is how HasRoute knows to try
    // again later.
    if (Waypoints().size() > 1) CachePositionsAndDistances();
    numPoints_ = static_cast<int>(Waypoints().size());
}

bool WaypointCircuit::HasRoute() {
    if (!distances_.empty()) return true;
    // A circuit built in code gets its waypoints after it wakes: take them at the first query.
    if (Waypoints().size() > 1) {
        CachePositionsAndDistances();
        numPoints_ = static_cast<int>(Waypoints().size());
        return true;
    }
    if (!warned_) {
        warned_ = true;
        DebugLog::Write("WaypointCircuit " + object().name + " has " +
                        std::to_string(Waypoints().size()) +
                        " waypoints; a route needs at least two");
    }
    return false;
}

void WaypointCircuit::CachePositionsAndDistances() {
    const auto& items = Waypoints();
    const std::size_t n = items.size();
    points_.assign(n + 1, Vec3(0.0f));
    distances_.assign(n + 1, 0.0f);
    float accumulated = 0.0f;
    // The extra pass at k = n closes the loop: four waypoints on a 10 m square give distances 0,
    // 10, 20, 30, 40.
    for (std::size_t k = 0; k <= n; ++k) {
        const SceneObject* a = items[k % n];
        const SceneObject* b = items[(k + 1) % n];
        if (!a || !b) continue;  // a missing waypoint stays at the origin
        Vec3 pa = a->transform().position();
        points_[k] = pa;
        distances_[k] = accumulated;
        accumulated += glm::length(pa - b->transform().position());
    }
    rising_ = std::is_sorted(distances_.begin(), distances_.begin() + static_cast<long>(n));
}

Vec3 WaypointCircuit::DegeneratePosition() const {
    // One waypoint is a route that stands still; none leaves the circuit's own position.
    if (Waypoints().size() == 1 && Waypoints()[0]) return Waypoints()[0]->transform().position();
    return transform().position();
}

Vec3 WaypointCircuit::GetRoutePosition(float dist) {
    if (!HasRoute()) return DegeneratePosition();
    if (length_ == 0.0f) length_ = distances_.back();
    dist = Repeat(dist, length_);

    // The lowest index at or beyond dist: a zero-length segment is never interpolated across.
    int point = 0;
    if (rising_) {
        point = static_cast<int>(
            std::lower_bound(distances_.begin(), distances_.begin() + numPoints_, dist) -
            distances_.begin());
    } else {
        while (point < numPoints_ && distances_[point] < dist) ++point;
    }

    // On a 10 m square, dist 35 gives point 4, p1n 3 and fraction 0.5. At dist 0 point is 0, so
    // p1n wraps to 3 and the fraction, taken from 30 down to 0, comes out as 1: the first waypoint
    // itself.
    p1n_ = (point - 1 + numPoints_) % numPoints_;
    p2n_ = point;
    i_ = InverseLerp(distances_[p1n_], distances_[p2n_], dist);

    if (smoothRoute) {
        p0n_ = (point - 2 + numPoints_) % numPoints_;
        p3n_ = (point + 1) % numPoints_;
        // Wrapped only now, since the fraction above needs the closing entry: on that square index
        // 4 holds 40 m, index 0 holds 0.
        p2n_ = p2n_ % numPoints_;
        P0_ = points_[p0n_];
        P1_ = points_[p1n_];
        P2_ = points_[p2n_];
        P3_ = points_[p3n_];
        return CatmullRom(P0_, P1_, P2_, P3_, i_);
    }
    const Vec3& from = points_[p1n_];
    return from + (points_[point] - from) * i_;
}

RoutePoint WaypointCircuit::GetRoutePoint(float dist) {
    Vec3 a = GetRoutePosition(dist);
    // The direction is the chord to a point 0.1 m further on; this second lookup leaves its own
    // values in the scratch members.
    Vec3 b = GetRoutePosition(dist + 0.1f);
    Vec3 delta = b - a;
    float len = glm::length(delta);
    return {a, len < 1e-5f ? Vec3(0.0f) : delta / len};
}

Vec3 WaypointCircuit::CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                                 float i) {
    float i2 = i * i;
    float i3 = i2 * i;
    return 0.5f * (2.0f * p1 + (-p0 + p2) * i + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * i2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * i3);
}

void WaypointCircuit::DrawRoute(std::vector<Vec3>& out) {
    out.clear();
    waypointList.circuit = this;
    const auto& items = Waypoints();
    if (items.size() > 1) {
        CachePositionsAndDistances();
        numPoints_ = static_cast<int>(items.size());
        // Set here because lookups fill length_ only while it is 0 and would keep the old loop's
        // length.
        length_ = distances_.back();
    }
    if (smoothRoute && numPoints_ > 1 && length_ > 0.0f && editorVisualisationSubsteps >= 1.0f) {
        float step = length_ / editorVisualisationSubsteps;
        for (int k = 0; static_cast<float>(k) * step < length_; ++k)
            out.push_back(GetRoutePosition(static_cast<float>(k) * step));
    } else {
        for (const SceneObject* w : items)
            if (w) out.push_back(w->transform().position());
    }
    if (!items.empty() && items[0]) out.push_back(items[0]->transform().position());
}

}  // namespace dustrun
