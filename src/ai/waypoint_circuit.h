#pragma once
// A closed route through a level, built from an ordered list of waypoint objects: position and
// direction at any distance along the loop, on a Catmull-Rom curve or on straight segments.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class SceneObject;
class WaypointCircuit;

struct WaypointList {
    Ref<WaypointCircuit> circuit;         // back-reference, set only by the route drawing
    std::vector<Ref<SceneObject>> items;  // the waypoints, in route order
};

struct RoutePoint {
    Vec3 position{0.0f};   // world, m
    Vec3 direction{0.0f};  // unit, the way the route runs; zero where it has no length
};

class WaypointCircuit : public Component {
  public:
    // ---- designer settings ----
    WaypointList waypointList;
    bool smoothRoute = true;                     // false: straight segments between waypoints
    float editorVisualisationSubsteps = 100.0f;  // samples of the route drawing, no effect in play

    // Distances are metres along the loop from the first waypoint; any value wraps into it.
    RoutePoint GetRoutePoint(float dist);
    Vec3 GetRoutePosition(float dist);
    float Length() const { return length_; }  // m, the whole loop; 0 until the first query
    const std::vector<Ref<SceneObject>>& Waypoints() const { return waypointList.items; }

    // Points of the route for drawing it: samples of the curve, or the waypoints, closed back
    // to the first waypoint. Re-reads the waypoints first.
    void DrawRoute(std::vector<Vec3>& out);

    // ---- run-time state ----
    int numPoints() const { return numPoints_; }
    // Cached waypoint positions (world, m) and the distance along the loop at each (m); one
    // entry more than waypoints, the last repeating the first with the whole loop's length.
    const std::vector<Vec3>& points() const { return points_; }
    const std::vector<float>& distances() const { return distances_; }

    // Scratch of the last lookup; members so that a lookup allocates nothing.
    int p0n() const { return p0n_; }
    int p1n() const { return p1n_; }
    int p2n() const { return p2n_; }
    int p3n() const { return p3n_; }
    float i() const { return i_; }

    void Init() override;

  private:
    void CachePositionsAndDistances();
    // Caches late when the circuit woke with too few waypoints; false, logged once, if none.
    bool HasRoute();
    static Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float i);
    // Where a circuit with fewer than two waypoints puts everything.
    Vec3 DegeneratePosition() const;

    int numPoints_ = 0;
    std::vector<Vec3> points_;
    std::vector<float> distances_;
    float length_ = 0.0f;  // m
    bool warned_ = false;
    bool rising_ = false;  // distances_ never fall (no waypoint missing): searched by halves
    int p0n_ = 0, p1n_ = 0, p2n_ = 0, p3n_ = 0;
    float i_ = 0.0f;  // fraction along the segment p1n..p2n, 0..1
    Vec3 P0_{0.0f}, P1_{0.0f}, P2_{0.0f}, P3_{0.0f};
};

}  // namespace dustrun
