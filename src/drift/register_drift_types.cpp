/*
 * Describes the drift scorer to the type registry, so that it can be known by the name "driftmap".
 * ApplyStartPriorities uses the same string to start it after the car, so the two must change
 * together.
 */
#include "drift/register_drift_types.h"

#include "drift/driftmap.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

void RegisterDriftTypes(TypeRegistry& r) {
    using D = driftmap;
    // Each Required text belongs to the field named just before it. The car and wheel references
    // are absent because driftmap::Start fills them in.
    r.AddComponentType<D>("driftmap")
        .FIELD_OF(D, leftbut)
        .Required("the left steering button, hidden when steering by wheel or tilt")
        .FIELD_OF(D, rightbut)
        .Required("the right steering button, hidden when steering by wheel or tilt")
        .FIELD_OF(D, steeringbut)
        .Required("the steering wheel, hidden when steering by buttons or tilt")
        .FIELD_OF(D, driftreward)
        .Required("the label that shows the drift bonus")
        .FIELD_OF(D, carspawner)
        .Required("the spawner whose car it scores")
        .VALUES_OF(D, totaldriftreward, roundoffreward, tempreward, moneytoreward)
        .METHOD_OF(D, doublereward);
}

}  // namespace dustrun
