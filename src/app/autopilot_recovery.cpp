#include "app/autopilot_recovery.h"

#include "ai/waypoint_progress_tracker.h"
#include "app/autopilot.h"
#include "app/route_join.h"
#include "platform/core/scene.h"
#include "vehicle/car_controller.h"
#include "vehicle/helpscript.h"

namespace dustrun {

void AutopilotRecovery::PhysicsStep() {
    if (!car || !help || !car->drivable || (join && !join->joined()) ||
        car->CurrentSpeed() >= stuckMph) {
        standing_ = 0.0f;
        return;
    }
    standing_ += scene().time().fixedDeltaTime;
    if (standing_ < stuckSeconds) return;
    standing_ = 0.0f;
    ++resets_;
    help->carReset();
    // The tracker's progress stays where the car got stuck: from the checkpoint behind, the
    // target would lie across the infield. Back onto the route beside the car instead.
    constexpr float kJoinAhead = 3.0f;  // m
    if (tracker && route)
        tracker->JoinAt(NearestRouteDistance(*route, transform().position()) + kJoinAhead);
}

}  // namespace dustrun
