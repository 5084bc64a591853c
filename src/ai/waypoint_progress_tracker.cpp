/*
 * Each frame compares the car's position with a progress point on the circuit and moves the target
 * object. In the smooth style the target's place and facing come from two look-ahead lookups that
 * grow with speed; in the other it steps from waypoint to waypoint. Both styles push the progress
 * forward once the car has passed the progress point. Start must run first, since it takes the
 * circuit and makes a missing target.
 */
#include "ai/waypoint_progress_tracker.h"

#include "ai/look_rotation.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace dustrun {

void WaypointProgressTracker::Start() {
    circuit_ = cercuittofollow;
    if (!target) target = scene().CreateObject(object().name + " Waypoint Target");
    if (!circuit_)
        DebugLog::Write("WaypointProgressTracker on " + object().name +
                        " has no circuit to follow");
    // Comes after the target exists, because the point-to-point style places it here, and before a
    // pending join, whose distance it would otherwise zero.
    Reset();
    started_ = true;
    if (joinPending_) JoinAt(joinDistance_);
}

void WaypointProgressTracker::JoinAt(float distance) {
    if (!started_) {
        joinPending_ = true;
        joinDistance_ = distance;
        return;
    }
    joinPending_ = false;
    progressDistance_ = distance;
    lastPosition_ = transform().position();
}

void WaypointProgressTracker::Reset() {
    progressDistance_ = 0.0f;
    progressNum_ = 0;
    if (progressStyle == ProgressStyle::PointToPoint) PlaceTargetOnWaypoint();
}

void WaypointProgressTracker::PlaceTargetOnWaypoint() {
    if (!circuit_ || !target) return;
    const auto& waypoints = circuit_->Waypoints();
    if (progressNum_ < 0 || progressNum_ >= static_cast<int>(waypoints.size())) return;
    const SceneObject* w = waypoints[static_cast<std::size_t>(progressNum_)];
    if (!w) return;
    target->transform().SetPositionAndRotation(w->transform().position(),
                                               w->transform().rotation());
}

void WaypointProgressTracker::Update() {
    if (!circuit_ || !target) return;
    Vec3 p = transform().position();
    if (progressStyle == ProgressStyle::SmoothAlongRoute)
        UpdateSmooth(p, scene().time().deltaTime);
    else
        UpdatePointToPoint(p);
    lastPosition_ = p;
}

void WaypointProgressTracker::UpdateSmooth(const Vec3& p, float dt) {
    // The frame time doubles as the blend weight: at 0.02 s, a speed of 10 with 20 measured
    // becomes 10.2. A frame of zero time is skipped to avoid dividing by it.
    if (dt > 0.0f) speed_ = Lerp(speed_, glm::length(lastPosition_ - p) / dt, dt);

    // At 20 m/s the default settings aim 7 m ahead and read the facing 14 m ahead.
    Vec3 aim = circuit_
                   ->GetRoutePoint(progressDistance_ + lookAheadForTargetOffset +
                                   lookAheadForTargetFactor * speed_)
                   .position;
    Vec3 facing = circuit_
                      ->GetRoutePoint(progressDistance_ + lookAheadForSpeedOffset +
                                      lookAheadForSpeedFactor * speed_)
                      .direction;
    // Where the route has no direction the target keeps its last facing.
    if (facing == Vec3(0.0f))
        target->transform().SetPosition(aim);
    else
        target->transform().SetPositionAndRotation(aim, LookRotation(facing));

    progressPoint_ = circuit_->GetRoutePoint(progressDistance_);
    Vec3 delta = progressPoint_.position - p;
    // A negative dot product means the progress point lies behind the car. It then gains half the
    // gap, 3 m for 6 m, and closes the rest over later frames.
    if (glm::dot(delta, progressPoint_.direction) < 0.0f)
        progressDistance_ += glm::length(delta) * 0.5f;
}

void WaypointProgressTracker::UpdatePointToPoint(const Vec3& p) {
    int count = static_cast<int>(circuit_->Waypoints().size());
    if (count > 0 && glm::length(target->transform().position() - p) < pointToPointThreshold)
        progressNum_ = (progressNum_ + 1) % count;
    PlaceTargetOnWaypoint();

    progressPoint_ = circuit_->GetRoutePoint(progressDistance_);
    Vec3 delta = progressPoint_.position - p;
    if (glm::dot(delta, progressPoint_.direction) < 0.0f) progressDistance_ += glm::length(delta);
}

}  // namespace dustrun
