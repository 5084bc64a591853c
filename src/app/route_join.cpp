/*
 * Leads a car to its joining point by placing the tracker's target itself while the tracker is
 * disabled, and caps the driver's speed by the distance left. Start and Update share one step,
 * which does nothing once the car has joined.
 */
#include "app/route_join.h"

#include <cmath>

#include "ai/car_ai_control.h"
#include "ai/look_rotation.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene_object.h"

namespace dustrun {

void RouteJoin::Start() {
    if (tracker) tracker->SetEnabled(false);
    Update();
}

void RouteJoin::Update() {
    if (joined_ || !tracker || !route || !tracker->target) return;
    const RoutePoint join = route->GetRoutePoint(joinDistance);
    Vec3 gap = join.position - transform().position();
    // Only the level distance counts, so a difference in height cannot keep the car from joining.
    gap.y = 0.0f;
    const float distance = glm::length(gap);
    if (distance <= joinRadius) {
        joined_ = true;
        tracker->SetEnabled(true);
        tracker->JoinAt(joinDistance);
        if (driver) driver->speedCap = 1e9f;
        return;
    }
    if (driver && driver->cornerGrip > 0.0f) {
        // Slow enough to turn onto the route within the joining radius, braking in time.
        const float turn = driver->cornerGrip * joinRadius;  // m²/s²
        // From v² = turn + run: with both grips 8, radius 10 and distance 30, 80 + 320 = 400, so
        // 20 m/s, then converted to mph.
        const float run = 2.0f * driver->brakingGrip * (distance - joinRadius);
        driver->speedCap = std::sqrt(turn + run) * kMphPerMetrePerSecond;
    }
    // A zero direction gives nothing to face along, so the target keeps its rotation.
    if (join.direction == Vec3(0.0f))
        tracker->target->transform().SetPosition(join.position);
    else
        tracker->target->transform().SetPositionAndRotation(join.position,
                                                            LookRotation(join.direction));
}

}  // namespace dustrun
