#include "vehicle/player_vehicle_types.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/chase_camera.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/desktop_drive_keys.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

void RegisterPlayerVehicleTypes(TypeRegistry& r) {
    // The player's car set-up; starts before the car's controller and input, since it writes
    // what their start-ups fold in.
    using H = helpscript;
    r.AddComponentType<H>("helpscript")
        .Field("script4car", &H::script4car)
        .Field("carcontrol", &H::carcontrol)
        .Field("canvs", &H::canvs)
        .Property("currentlevel", [](const H& x) { return x.currentlevel; })
        .Property("checkposition", [](const H& x) { return x.checkposition; })
        .Property("checkrotation", [](const H& x) { return x.checkrotation; })
        .Field("probe", &H::probe)
        .Field("car", &H::car)
        .Property("checkpositions", [](const H& x) { return x.checkpositions; })
        .Property("worldfloor", &H::worldfloor)
        .Method("carReset", &H::carReset);

    r.AddComponentType<SteeringWheel>("SteeringWheel")
        .Field("maxAngle", &SteeringWheel::maxAngle)
        .Field("returnSpeed", &SteeringWheel::returnSpeed)
        .Property("angle", &SteeringWheel::angle)
        .Property("held", &SteeringWheel::held)
        .Method("SetAngle", &SteeringWheel::SetAngle)
        .Method("Release", &SteeringWheel::Release);

    r.AddComponentType<ChaseCamera>("ChaseCamera")
        .Field("target", &ChaseCamera::target)
        .Field("distance", &ChaseCamera::distance)
        .Field("height", &ChaseCamera::height)
        .Field("lookHeight", &ChaseCamera::lookHeight)
        .Field("positionDamping", &ChaseCamera::positionDamping)
        .Field("rotationDamping", &ChaseCamera::rotationDamping)
        .Field("lookBack", &ChaseCamera::lookBack)
        .Method("Snap", &ChaseCamera::Snap);

    // In the declared order; run-time state is read-only.
    using U = CarUserControl;
    r.AddComponentType<U>("CarUserControl")
        .Field("steeringcon", &U::steeringcon)
        .Field("centercon", &U::centercon)
        .Field("m_Car", &U::m_Car)
        .Property("v", [](const U&) { return U::v; })
        .Property("b", [](const U&) { return U::b; })
        .Property("h", [](const U&) { return U::h; })
        .Field("speed", &U::speed)
        .Field("brakelight", &U::brakelight)
        .Field("steeringassist", &U::steeringassist)
        .Field("cameras", &U::cameras)
        .Field("rearcamera", &U::rearcamera)
        .Field("currentcam", &U::currentcam)
        .Field("conmethod", &U::conmethod)
        .Field("steering", &U::steering)
        .Property("fricval", [](const U& u) { return u.fricval; })
        .Property("fricvalf", [](const U& u) { return u.fricvalf; })
        .Property("lcenter", [](const U& u) { return u.lcenter; })
        .Property("rcenter", [](const U& u) { return u.rcenter; })
        .Property("turnangle", [](const U& u) { return u.turnangle; })
        .Property("steerangle", [](const U& u) { return u.steerangle; })
        .Field("price", &U::price)
        .Method("accelrate", &U::accelrate)
        .Method("notaccelrate", &U::notaccelrate)
        .Method("brake", &U::brake)
        .Method("notbrake", &U::notbrake)
        .Method("hbrake", &U::hbrake)
        .Method("nothbrake", &U::nothbrake)
        .Method("lturn", &U::lturn)
        .Method("lcentr", &U::lcentr)
        .Method("rturn", &U::rturn)
        .Method("rcentr", &U::rcentr)
        .Method("switchcamera", &U::switchcamera)
        .Method("rearcam", &U::rearcam);

    using S = spawnscript;
    r.AddComponentType<S>("spawnscript")
        .Field("cars", &S::cars)
        .Field("racespawnpoint", &S::racespawnpoint)
        .Field("rallyspawnpoint", &S::rallyspawnpoint)
        .Field("lapspawnpoint", &S::lapspawnpoint)
        .Property("spawnedcar", [](const S& s) { return s.spawnedcar; })
        .Property("currentlevel", [](const S& s) { return s.currentlevel; })
        .Property("controller", [](const S& s) { return s.controller; })
        .Property("helper", [](const S& s) { return s.helper; })
        .Field("steering", &S::steering)
        .Method("accelrate", &S::accelrate)
        .Method("notaccelrate", &S::notaccelrate)
        .Method("brake", &S::brake)
        .Method("notbrake", &S::notbrake)
        .Method("hbrake", &S::hbrake)
        .Method("nothbrake", &S::nothbrake)
        .Method("lturn", &S::lturn)
        .Method("lcentr", &S::lcentr)
        .Method("rturn", &S::rturn)
        .Method("rcentr", &S::rcentr)
        .Method("switchcamera", &S::switchcamera)
        .Method("rearcam", &S::rearcam)
        .Method("Resetcar", &S::Resetcar);

    using K = DesktopDriveKeys;
    r.AddComponentType<K>("DesktopDriveKeys")
        .Field("control", &K::control)
        .Field("keyWheelRate", &K::keyWheelRate)
        .Field("keyTilt", &K::keyTilt)
        .Field("tiltRate", &K::tiltRate);
}

}  // namespace dustrun
