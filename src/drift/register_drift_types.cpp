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
    r.AddComponentType<D>("driftmap")
        .FIELDS_OF(D, leftbut, rightbut, steeringbut, driftreward, carspawner)
        .VALUES_OF(D, totaldriftreward, roundoffreward, tempreward, moneytoreward)
        .METHOD_OF(D, doublereward);
}

}  // namespace dustrun
