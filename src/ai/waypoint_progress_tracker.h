#pragma once
// Measures how far along its circuit a car has come and moves a target object ahead of it on
// the route; the AI driver steers toward that target and reads its facing to slow for corners.
#include "ai/waypoint_circuit.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class SceneObject;

enum class ProgressStyle {
    SmoothAlongRoute = 0,  // the target glides along the route ahead of the car
    PointToPoint = 1,      // the target sits on a waypoint until the car comes close
};

class WaypointProgressTracker : public Component {
  public:
    // ---- wired by whoever creates the car, before its Start ----
    Ref<WaypointCircuit> cercuittofollow;
    Ref<SceneObject> target;  // made at Start when the template brings none

    // ---- designer settings ----
    float lookAheadForTargetOffset = 5.0f;  // m the target runs ahead of the progress point at rest
    float lookAheadForTargetFactor = 0.1f;  // extra m of target look-ahead per m/s of speed
    float lookAheadForSpeedOffset = 10.0f;  // m ahead where the target's facing is read
    float lookAheadForSpeedFactor = 0.2f;   // extra m of facing look-ahead per m/s of speed
    ProgressStyle progressStyle = ProgressStyle::SmoothAlongRoute;
    float pointToPointThreshold = 4.0f;  // m from the target that moves it to the next waypoint

    // Back to the start of the route; speed and last position are kept.
    void Reset();
    // Puts a car onto the route part way round (the autopilot, from wherever the player's car
    // stands): the progress goes to `distance` m along the route, and the next speed estimate
    // is taken from where the car is now rather than from the origin or a stale position.
    // Called before Start, it takes effect there.
    void JoinAt(float distance);

    // ---- run-time state ----
    WaypointCircuit* circuit() const { return circuit_; }
    const RoutePoint& progressPoint() const { return progressPoint_; }
    float progressDistance() const { return progressDistance_; }  // m along the route, only grows
    int progressNum() const { return progressNum_; }              // waypoint the target sits on
    Vec3 lastPosition() const { return lastPosition_; }           // world, m, at the last frame
    float speed() const { return speed_; }                        // m/s, smoothed, >= 0

    void Start() override;
    void Update() override;

  private:
    void UpdateSmooth(const Vec3& carPosition, float dt);
    void UpdatePointToPoint(const Vec3& carPosition);
    void PlaceTargetOnWaypoint();

    Ref<WaypointCircuit> circuit_;
    RoutePoint progressPoint_;
    float progressDistance_ = 0.0f;
    int progressNum_ = 0;
    Vec3 lastPosition_{0.0f};
    float speed_ = 0.0f;
    bool started_ = false;
    bool joinPending_ = false;
    float joinDistance_ = 0.0f;  // m along the route, for a JoinAt before Start
};

}  // namespace dustrun
