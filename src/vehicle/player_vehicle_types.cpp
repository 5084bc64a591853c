/*
 * Describes the components of the player's car, the spawner, the steering wheel and the chase
 * camera to the type registry, so that scene and template files can create them by name. Each
 * block ties one C++ type to its name in the data, then lists what may be set, what may only be
 * read and which methods can be called by name. The text given to Required says what a reference
 * is for and ends up in the load error when it is left empty.
 */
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
#include "vehicle/pad_rumble.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

void RegisterPlayerVehicleTypes(TypeRegistry& r) {
    // The player's car set-up; starts before the car's controller and input, since it writes
    // what their start-ups fold in.
    using H = helpscript;
    // The string is the name data files write as the component's type, so changing it breaks them,
    // while the alias H is only shorthand for the macros. All five references here are required.
    r.AddComponentType<H>("helpscript")
        .FIELD_OF(H, script4car)
        .Required("the car's controller, which takes the upgrades and the level")
        .FIELD_OF(H, carcontrol)
        .Required("the car's input, which takes the control settings")
        .FIELD_OF(H, canvs)
        .Required("the car's driving panel, hidden in the showroom")
        .VALUES_OF(H, currentlevel, checkposition, checkrotation)
        .FIELD_OF(H, probe)
        .Required("the car's reflection capture, switched by the reflection setting")
        .FIELD_OF(H, car)
        .Required("the car's body, put back on the last checkpoint")
        .VALUES_OF(H, checkpositions, worldfloor, resetPresses)
        .METHOD_OF(H, carReset);

    r.AddComponentType<SteeringWheel>("SteeringWheel")
        .FIELDS_OF(SteeringWheel, maxAngle, returnSpeed)
        .VALUES_OF(SteeringWheel, angle, held)
        .METHODS_OF(SteeringWheel, SetAngle, Release);

    // No field is marked Required here, target included, so this registration does not reject a
    // camera that has nothing to follow.
    r.AddComponentType<ChaseCamera>("ChaseCamera")
        .FIELDS_OF(ChaseCamera, target, distance, height, lookHeight, positionDamping,
                   rotationDamping, lookBack)
        .METHOD_OF(ChaseCamera, Snap);

    // In the declared order; run-time state is read-only.
    using U = CarUserControl;
    // v, b and h belong to the class and not to one car, so each lambda ignores its instance and
    // returns the shared value. The steering field is not marked Required: spawnscript fills it
    // after cloning the car, since the wheel belongs to the scene and not to the car's template.
    r.AddComponentType<U>("CarUserControl")
        .FIELDS_OF(U, steeringcon, centercon)
        .FIELD_OF(U, m_Car)
        .Required("the car it drives")
        .Property("v", [](const U&) { return U::v; })
        .Property("b", [](const U&) { return U::b; })
        .Property("h", [](const U&) { return U::h; })
        .FIELD_OF(U, speed)
        .Required("the speed readout it writes every step")
        .FIELD_OF(U, brakelight)
        .Required("the brake light shown while the brake is held")
        .FIELDS_OF(U, steeringassist, cameras)
        .FIELD_OF(U, rearcamera)
        .Required("the rear view that the rear-view button toggles")
        .FIELDS_OF(U, currentcam, conmethod, steering)
        .VALUES_OF(U, fricval, fricvalf, lcenter, rcenter, turnangle, steerangle)
        .FIELD_OF(U, price)
        .METHODS_OF(U, accelrate, notaccelrate, brake, notbrake, hbrake, nothbrake, lturn, lcentr,
                    rturn, rcentr, switchcamera, rearcam);

    using S = spawnscript;
    // The spawner's code leans on these Required marks: ChosenCar falls back to the first entry of
    // cars, and SpawnForMode uses the three start points without a null check. The method list
    // repeats the twelve handlers of CarUserControl and adds Resetcar, so a handler that a touch
    // button needs has to be added in both lists.
    r.AddComponentType<S>("spawnscript")
        .FIELD_OF(S, cars)
        .Required("the car templates, one per car of the catalogue")
        .FIELD_OF(S, racespawnpoint)
        .Required("the start pose of a race")
        .FIELD_OF(S, rallyspawnpoint)
        .Required("the start pose of a rally")
        .FIELD_OF(S, lapspawnpoint)
        .Required("the start pose of a lap race and of the drift map")
        .VALUES_OF(S, spawnedcar, currentlevel, controller, helper)
        .FIELD_OF(S, steering)
        .Required("the scene's steering wheel, handed to the car")
        .METHODS_OF(S, accelrate, notaccelrate, brake, notbrake, hbrake, nothbrake, lturn, lcentr,
                    rturn, rcentr, switchcamera, rearcam, Resetcar);

    using K = DesktopDriveKeys;
    // A car whose template lacks this component gets one from spawnscript with the default field
    // values, so values in the data matter only for a template that carries its own.
    r.AddComponentType<K>("DesktopDriveKeys")
        .FIELDS_OF(K, control, keyWheelRate, keyTilt, tiltRate);

    using R = PadRumble;
    // Only the tuning numbers are listed. The body and the wheels are found in Start, so there is
    // nothing to wire up in the data.
    r.AddComponentType<R>("PadRumble")
        .FIELDS_OF(R, fullImpact, minImpact, knockSeconds, fullJolt, minJolt, buzzStrength,
                   roughStrength, roughFullSpeed, roughMinSpeed);
}

}  // namespace dustrun
