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
        .FIELDS_OF(H, script4car, carcontrol, canvs)
        .VALUES_OF(H, currentlevel, checkposition, checkrotation)
        .FIELDS_OF(H, probe, car)
        .VALUES_OF(H, checkpositions, worldfloor)
        .METHOD_OF(H, carReset);

    r.AddComponentType<SteeringWheel>("SteeringWheel")
        .FIELDS_OF(SteeringWheel, maxAngle, returnSpeed)
        .VALUES_OF(SteeringWheel, angle, held)
        .METHODS_OF(SteeringWheel, SetAngle, Release);

    r.AddComponentType<ChaseCamera>("ChaseCamera")
        .FIELDS_OF(ChaseCamera, target, distance, height, lookHeight, positionDamping,
                   rotationDamping, lookBack)
        .METHOD_OF(ChaseCamera, Snap);

    // In the declared order; run-time state is read-only.
    using U = CarUserControl;
    r.AddComponentType<U>("CarUserControl")
        .FIELDS_OF(U, steeringcon, centercon, m_Car)
        .Property("v", [](const U&) { return U::v; })
        .Property("b", [](const U&) { return U::b; })
        .Property("h", [](const U&) { return U::h; })
        .FIELDS_OF(U, speed, brakelight, steeringassist, cameras, rearcamera, currentcam, conmethod,
                   steering)
        .VALUES_OF(U, fricval, fricvalf, lcenter, rcenter, turnangle, steerangle)
        .FIELD_OF(U, price)
        .METHODS_OF(U, accelrate, notaccelrate, brake, notbrake, hbrake, nothbrake, lturn, lcentr,
                    rturn, rcentr, switchcamera, rearcam);

    using S = spawnscript;
    r.AddComponentType<S>("spawnscript")
        .FIELDS_OF(S, cars, racespawnpoint, rallyspawnpoint, lapspawnpoint)
        .VALUES_OF(S, spawnedcar, currentlevel, controller, helper)
        .FIELD_OF(S, steering)
        .METHODS_OF(S, accelrate, notaccelrate, brake, notbrake, hbrake, nothbrake, lturn, lcentr,
                    rturn, rcentr, switchcamera, rearcam, Resetcar);

    using K = DesktopDriveKeys;
    r.AddComponentType<K>("DesktopDriveKeys")
        .FIELDS_OF(K, control, keyWheelRate, keyTilt, tiltRate);
}

}  // namespace dustrun
