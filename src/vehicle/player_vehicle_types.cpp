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
        .FIELD_OF(H, script4car)
        .FIELD_OF(H, carcontrol)
        .FIELD_OF(H, canvs)
        .VALUE_OF(H, currentlevel)
        .VALUE_OF(H, checkposition)
        .VALUE_OF(H, checkrotation)
        .FIELD_OF(H, probe)
        .FIELD_OF(H, car)
        .VALUE_OF(H, checkpositions)
        .VALUE_OF(H, worldfloor)
        .METHOD_OF(H, carReset);

    r.AddComponentType<SteeringWheel>("SteeringWheel")
        .FIELD_OF(SteeringWheel, maxAngle)
        .FIELD_OF(SteeringWheel, returnSpeed)
        .VALUE_OF(SteeringWheel, angle)
        .VALUE_OF(SteeringWheel, held)
        .METHOD_OF(SteeringWheel, SetAngle)
        .METHOD_OF(SteeringWheel, Release);

    r.AddComponentType<ChaseCamera>("ChaseCamera")
        .FIELD_OF(ChaseCamera, target)
        .FIELD_OF(ChaseCamera, distance)
        .FIELD_OF(ChaseCamera, height)
        .FIELD_OF(ChaseCamera, lookHeight)
        .FIELD_OF(ChaseCamera, positionDamping)
        .FIELD_OF(ChaseCamera, rotationDamping)
        .FIELD_OF(ChaseCamera, lookBack)
        .METHOD_OF(ChaseCamera, Snap);

    // In the declared order; run-time state is read-only.
    using U = CarUserControl;
    r.AddComponentType<U>("CarUserControl")
        .FIELD_OF(U, steeringcon)
        .FIELD_OF(U, centercon)
        .FIELD_OF(U, m_Car)
        .Property("v", [](const U&) { return U::v; })
        .Property("b", [](const U&) { return U::b; })
        .Property("h", [](const U&) { return U::h; })
        .FIELD_OF(U, speed)
        .FIELD_OF(U, brakelight)
        .FIELD_OF(U, steeringassist)
        .FIELD_OF(U, cameras)
        .FIELD_OF(U, rearcamera)
        .FIELD_OF(U, currentcam)
        .FIELD_OF(U, conmethod)
        .FIELD_OF(U, steering)
        .VALUE_OF(U, fricval)
        .VALUE_OF(U, fricvalf)
        .VALUE_OF(U, lcenter)
        .VALUE_OF(U, rcenter)
        .VALUE_OF(U, turnangle)
        .VALUE_OF(U, steerangle)
        .FIELD_OF(U, price)
        .METHOD_OF(U, accelrate)
        .METHOD_OF(U, notaccelrate)
        .METHOD_OF(U, brake)
        .METHOD_OF(U, notbrake)
        .METHOD_OF(U, hbrake)
        .METHOD_OF(U, nothbrake)
        .METHOD_OF(U, lturn)
        .METHOD_OF(U, lcentr)
        .METHOD_OF(U, rturn)
        .METHOD_OF(U, rcentr)
        .METHOD_OF(U, switchcamera)
        .METHOD_OF(U, rearcam);

    using S = spawnscript;
    r.AddComponentType<S>("spawnscript")
        .FIELD_OF(S, cars)
        .FIELD_OF(S, racespawnpoint)
        .FIELD_OF(S, rallyspawnpoint)
        .FIELD_OF(S, lapspawnpoint)
        .VALUE_OF(S, spawnedcar)
        .VALUE_OF(S, currentlevel)
        .VALUE_OF(S, controller)
        .VALUE_OF(S, helper)
        .FIELD_OF(S, steering)
        .METHOD_OF(S, accelrate)
        .METHOD_OF(S, notaccelrate)
        .METHOD_OF(S, brake)
        .METHOD_OF(S, notbrake)
        .METHOD_OF(S, hbrake)
        .METHOD_OF(S, nothbrake)
        .METHOD_OF(S, lturn)
        .METHOD_OF(S, lcentr)
        .METHOD_OF(S, rturn)
        .METHOD_OF(S, rcentr)
        .METHOD_OF(S, switchcamera)
        .METHOD_OF(S, rearcam)
        .METHOD_OF(S, Resetcar);

    using K = DesktopDriveKeys;
    r.AddComponentType<K>("DesktopDriveKeys")
        .FIELD_OF(K, control)
        .FIELD_OF(K, keyWheelRate)
        .FIELD_OF(K, keyTilt)
        .FIELD_OF(K, tiltRate);
}

}  // namespace dustrun
