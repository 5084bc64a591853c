#include "app/route_join.h"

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
    gap.y = 0.0f;
    if (glm::length(gap) <= joinRadius) {
        joined_ = true;
        tracker->SetEnabled(true);
        tracker->JoinAt(joinDistance);
        return;
    }
    if (join.direction == Vec3(0.0f))
        tracker->target->transform().SetPosition(join.position);
    else
        tracker->target->transform().SetPositionAndRotation(join.position,
                                                            LookRotation(join.direction));
}

}  // namespace dustrun
