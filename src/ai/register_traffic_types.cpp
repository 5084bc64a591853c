#include "ai/register_traffic_types.h"

#include "ai/carsmanager.h"
#include "ai/dragscript.h"
#include "ai/rayvision.h"
#include "ai/traffpointscript.h"
#include "ai/truckdisable.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

// Traffic: put-backs, ray dodging, the traffic car's pin and the staging volumes. The
// references these cannot run without are required, so a level missing one fails at load.
void RegisterTrafficTypes(TypeRegistry& r) {
    r.AddRecord<RaycastHit>("RaycastHit")
        .FIELD_OF(RaycastHit, distance)
        .FIELD_OF(RaycastHit, point)
        .FIELD_OF(RaycastHit, normal);

    using M = carsmanager;
    r.AddComponentType<M>("carsmanager")
        .FIELD_OF(M, waypoints)
        .Required()
        .FIELD_OF(M, aicar)
        .Required()
        .FIELD_OF(M, minheight)
        .VALUE_OF(M, mindistance)
        .VALUE_OF(M, nearestwaypoint)
        .VALUE_OF(M, reset)
        .VALUE_OF(M, startchecking)
        .VALUE_OF(M, resetin)
        .VALUE_OF(M, damptime)
        .VALUE_OF(M, checkin)
        .VALUE_OF(M, tok);

    using R = rayvision;
    r.AddComponentType<R>("rayvision")
        .VALUE_OF(R, Vision)
        .VALUE_OF(R, Visionl)
        .VALUE_OF(R, Visionr)
        .VALUE_OF(R, ldistance)
        .VALUE_OF(R, rdistance)
        .FIELD_OF(R, left)
        .Required()
        .FIELD_OF(R, right)
        .Required()
        .VALUE_OF(R, waittime)
        .FIELD_OF(R, car)
        .Required()
        .FIELD_OF(R, raylength);

    r.AddComponentType<dragscript>("dragscript").FIELD_OF(dragscript, trafcar).Required();

    using P = TRAFFPOINTSCRIPT;
    r.AddComponentType<P>("TRAFFPOINTSCRIPT")
        .FIELD_OF(P, truck2enable)
        .FIELD_OF(P, truck2disable)
        .VALUE_OF(P, cooldown);

    using D = truckdisable;
    r.AddComponentType<D>("truckdisable")
        .FIELD_OF(D, disable)
        .FIELD_OF(D, after)
        .FIELD_OF(D, showobject)
        .VALUE_OF(D, lasttime);
}

}  // namespace dustrun
