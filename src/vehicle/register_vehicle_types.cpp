/*
 * Makes the driving model and the wheel effects known to the type registry, so that data files can
 * build a car from them. It registers two enums, then the car controller that has a field of each,
 * then the car's audio through a function of its own, and last the skid effects. A pair in braces
 * after a field is its allowed range. Values that the code computes are given as properties or
 * values, which can be read but not set.
 */
#include "vehicle/register_vehicle_types.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/wheel.h"
#include "platform/render/particle_emitter.h"
#include "vehicle/car_audio.h"
#include "vehicle/car_controller.h"
#include "vehicle/wheel_effects.h"

namespace dustrun {

void RegisterVehicleTypes(TypeRegistry& r) {
    // The names are paired with the enumerators themselves and not with written-out numbers, so
    // reordering the enum keeps the pairs right. A new drive type needs its own entry before data
    // can name it.
    r.AddEnum<CarDriveType>("CarDriveType",
                            {{"FrontWheelDrive", static_cast<int>(CarDriveType::FrontWheelDrive)},
                             {"RearWheelDrive", static_cast<int>(CarDriveType::RearWheelDrive)},
                             {"FourWheelDrive", static_cast<int>(CarDriveType::FourWheelDrive)}});
    // The choice changes what m_Topspeed means: 150 is about 241 km/h under MPH and 150 km/h under
    // KPH.
    r.AddEnum<SpeedType>("SpeedType", {{"MPH", static_cast<int>(SpeedType::MPH)},
                                       {"KPH", static_cast<int>(SpeedType::KPH)}});

    // In the controller's declared order; values the controller computes are read-only.
    using C = CarController;
    // Several properties keep an m_ name in the data but are served by an accessor with another
    // name, such as m_GearNum by gearNum. The modifier fields in the longer list carry no range,
    // so nothing here limits them. A drivable value set in the data does not last for the player's
    // car in a level, because spawnscript overwrites it after cloning.
    r.AddComponentType<C>("CarController")
        .FIELDS_OF(C, isplayer, m_CarDriveType)
        .FIELD_OF(C, m_Wheels)
        .Required("the four wheels it steers, drives and brakes")
        .FIELD_OF(C, m_WheelMeshes)
        .Required("the four visible wheels that follow the wheels")
        .FIELD_OF(C, m_WheelEffects)
        .Required("the four wheels' skid smoke, sound and marks")
        .FIELD_OF(C, m_CentreOfMassOffset, {-100, 100})    // m
        .FIELD_OF(C, m_MaximumSteerAngle, {0, 90})         // degrees
        .FIELD_OF(C, m_SteerHelper, {0, 1})                // share
        .FIELD_OF(C, m_TractionControl, {0, 1})            // strength
        .FIELD_OF(C, m_FullTorqueOverAllWheels, {0, 1e5})  // N m
        .FIELD_OF(C, m_ReverseTorque, {0, 1e5})            // N m
        .Property("m_MaxHandbrakeTorque", &C::maxHandbrakeTorque)
        .FIELD_OF(C, m_Downforce, {0, 1e5})  // N per 50 m/s
        .FIELD_OF(C, m_SpeedType)
        .FIELD_OF(C, m_Topspeed, {0, 1000})  // in m_SpeedType units
        .Property("NoOfGears", [](const C&) { return C::NoOfGears; })
        .FIELD_OF(C, m_RevRangeBoundary, {0, 1})  // share
        .FIELD_OF(C, m_SlipLimit, {0, 100})       // slip
        .FIELD_OF(C, m_BrakeTorque, {0, 1e6})     // N m
        .Property("m_SteerAngle", &C::CurrentSteerAngle)
        .Property("m_GearNum", &C::gearNum)
        .Property("m_GearFactor", &C::gearFactor)
        .Property("m_OldRotation", &C::oldRotation)
        .Property("m_CurrentTorque", &C::currentTorque)
        .FIELD_OF(C, nosfactor, {0, 1000})  // factor
        .VALUES_OF(C, BrakeInput, Revs, AccelInput)
        .FIELDS_OF(C, drivable, carindex, torquemodifire, tractionmodifire, downforcemodifire,
                   topspeedmodifire, brakesmodifire, currentlevel, roadeffect)
        .VALUES_OF(C, CurrentSpeed, MaxSpeed, CurrentSteerAngle)
        .METHODS_OF(C, nosmod, notnos);

    RegisterCarAudio(r);

    using W = WheelEffects;
    // SkidTrailTemplate is required because the trail routine clones it without a null check,
    // while skidParticles may be empty: Start logs that and the smoke is skipped. The detached
    // parent is one static reference for all wheels, so its lambda ignores the instance.
    r.AddComponentType<W>("WheelEffects")
        .FIELD_OF(W, SkidTrailTemplate)
        .Required("the skid mark laid while the wheel skids")
        .Property("skidTrailsDetachedParent",
                  [](const W&) { return W::skidTrailsDetachedParent.get(); })
        .FIELD_OF(W, skidParticles)
        .VALUES_OF(W, skidding, PlayingAudio)
        .METHODS_OF(W, EmitTyreSmoke, EndSkidTrail, PlayAudio, StopAudio);
}

}  // namespace dustrun
