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
        .Field("distance", &RaycastHit::distance)
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal);

    using M = carsmanager;
    r.AddComponentType<M>("carsmanager")
        .Field("waypoints", &M::waypoints)
        .Required()
        .Field("aicar", &M::aicar)
        .Required()
        .Field("minheight", &M::minheight)
        .Property("mindistance", &M::mindistance)
        .Property("nearestwaypoint", &M::nearestwaypoint)
        .Property("reset", &M::reset)
        .Property("startchecking", &M::startchecking)
        .Property("resetin", &M::resetin)
        .Property("damptime", &M::damptime)
        .Property("checkin", &M::checkin)
        .Property("tok", &M::tok);

    using R = rayvision;
    r.AddComponentType<R>("rayvision")
        .Property("Vision", &R::Vision)
        .Property("Visionl", &R::Visionl)
        .Property("Visionr", &R::Visionr)
        .Property("ldistance", &R::ldistance)
        .Property("rdistance", &R::rdistance)
        .Field("left", &R::left)
        .Required()
        .Field("right", &R::right)
        .Required()
        .Property("waittime", &R::waittime)
        .Field("car", &R::car)
        .Required()
        .Field("raylength", &R::raylength);

    r.AddComponentType<dragscript>("dragscript").Field("trafcar", &dragscript::trafcar).Required();

    using P = TRAFFPOINTSCRIPT;
    r.AddComponentType<P>("TRAFFPOINTSCRIPT")
        .Field("truck2enable", &P::truck2enable)
        .Field("truck2disable", &P::truck2disable)
        .Property("cooldown", &P::cooldown);

    using D = truckdisable;
    r.AddComponentType<D>("truckdisable")
        .Field("disable", &D::disable)
        .Field("after", &D::after)
        .Field("showobject", &D::showobject)
        .Property("lasttime", &D::lasttime);
}

}  // namespace dustrun
