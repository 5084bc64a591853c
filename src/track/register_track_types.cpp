#include "track/register_track_types.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "track/helpscript.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"

namespace dustrun {

void RegisterTrackTypes(TypeRegistry& r) {
    // Starts before the car's controller and input: it writes what their start-ups fold in.
    using H = helpscript;
    r.AddComponent<H>("helpscript")
        .Field("script4car", &H::script4car)
        .Field("carcontrol", &H::carcontrol)
        .Field("canvs", &H::canvs)
        .Property("currentlevel", [](const H& x) { return x.currentlevel; })
        .Property("checkposition", [](const H& x) { return x.checkposition; })
        .Property("checkrotation", [](const H& x) { return x.checkrotation; })
        .Field("probe", &H::probe)
        .Field("car", &H::car)
        .Property("checkpositions", [](const H& x) { return x.checkpositions; })
        .Method("carReset", &H::carReset);
}

}  // namespace dustrun
