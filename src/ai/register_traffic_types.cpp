/*
 * Describes the traffic components and the ray-hit record to the type registry. Entries that a
 * component rewrites while running are exposed as values, and the references it follows without a
 * null check, such as the bodies in carsmanager, rayvision and dragscript, are marked required.
 */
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
    // Only the geometry of a hit is listed; the collider and object, which rayvision also reads,
    // are not.
    r.AddRecord<RaycastHit>("RaycastHit").FIELDS_OF(RaycastHit, distance, point, normal);

    using M = carsmanager;
    // All the values here are working state of the put-back and hold logic, so minheight is the
    // only plain number to set.
    r.AddComponentType<M>("carsmanager")
        .FIELD_OF(M, waypoints)
        .Required("the route the truck drives")
        .FIELD_OF(M, aicar)
        .Required("the truck's body, which it steers and resets")
        .FIELD_OF(M, minheight)
        .VALUES_OF(M, mindistance, nearestwaypoint, reset, startchecking, resetin, damptime,
                   checkin, tok);

    using R = rayvision;
    // Vision1 and Vision2 are left out, as the step never fills them. waittime is a value because
    // the step sets it after each dodge.
    r.AddComponentType<R>("rayvision")
        .VALUES_OF(R, Vision, Visionl, Visionr, ldistance, rdistance)
        .FIELD_OF(R, left)
        .Required("the left sensor, whose forward axis is the left ray")
        .FIELD_OF(R, right)
        .Required("the right sensor, whose forward axis is the right ray")
        .VALUE_OF(R, waittime)
        .FIELD_OF(R, car)
        .Required("the truck it slows when something is ahead")
        .FIELD_OF(R, raylength);

    r.AddComponentType<dragscript>("dragscript")
        .FIELD_OF(dragscript, trafcar)
        .Required("the traffic truck it holds to the road");

    using P = TRAFFPOINTSCRIPT;
    r.AddComponentType<P>("TRAFFPOINTSCRIPT")
        .FIELD_OF(P, truck2enable)
        .Required("the traffic it brings onto the road")
        .FIELD_OF(P, truck2disable)
        .Required("the traffic it takes off the road")
        .VALUE_OF(P, cooldown);

    using D = truckdisable;
    r.AddComponentType<D>("truckdisable")
        .FIELDS_OF(D, disable, after, showobject)
        .Required("the objects it shows while the player is near")
        .VALUE_OF(D, lasttime);
}

}  // namespace dustrun
