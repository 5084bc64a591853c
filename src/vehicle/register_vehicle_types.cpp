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
    r.AddEnum<CarDriveType>("CarDriveType",
                            {{"FrontWheelDrive", static_cast<int>(CarDriveType::FrontWheelDrive)},
                             {"RearWheelDrive", static_cast<int>(CarDriveType::RearWheelDrive)},
                             {"FourWheelDrive", static_cast<int>(CarDriveType::FourWheelDrive)}});
    r.AddEnum<SpeedType>("SpeedType", {{"MPH", static_cast<int>(SpeedType::MPH)},
                                       {"KPH", static_cast<int>(SpeedType::KPH)}});

    // In the controller's declared order; values the controller computes are read-only.
    using C = CarController;
    r.AddComponentType<C>("CarController")
        .Field("isplayer", &C::isplayer)
        .Field("m_CarDriveType", &C::m_CarDriveType)
        .Field("m_Wheels", &C::m_Wheels)
        .Field("m_WheelMeshes", &C::m_WheelMeshes)
        .Field("m_WheelEffects", &C::m_WheelEffects)
        .Field("m_CentreOfMassOffset", &C::m_CentreOfMassOffset, {-100, 100})         // m
        .Field("m_MaximumSteerAngle", &C::m_MaximumSteerAngle, {0, 90})               // degrees
        .Field("m_SteerHelper", &C::m_SteerHelper, {0, 1})                            // share
        .Field("m_TractionControl", &C::m_TractionControl, {0, 1})                    // strength
        .Field("m_FullTorqueOverAllWheels", &C::m_FullTorqueOverAllWheels, {0, 1e5})  // N m
        .Field("m_ReverseTorque", &C::m_ReverseTorque, {0, 1e5})                      // N m
        .Property("m_MaxHandbrakeTorque", &C::maxHandbrakeTorque)
        .Field("m_Downforce", &C::m_Downforce, {0, 1e5})  // N per 50 m/s
        .Field("m_SpeedType", &C::m_SpeedType)
        .Field("m_Topspeed", &C::m_Topspeed, {0, 1000})  // in m_SpeedType units
        .Property("NoOfGears", [](const C&) { return C::NoOfGears; })
        .Field("m_RevRangeBoundary", &C::m_RevRangeBoundary, {0, 1})  // share
        .Field("m_SlipLimit", &C::m_SlipLimit, {0, 100})              // slip
        .Field("m_BrakeTorque", &C::m_BrakeTorque, {0, 1e6})          // N m
        .Property("m_SteerAngle", &C::CurrentSteerAngle)
        .Property("m_GearNum", &C::gearNum)
        .Property("m_GearFactor", &C::gearFactor)
        .Property("m_OldRotation", &C::oldRotation)
        .Property("m_CurrentTorque", &C::currentTorque)
        .Field("nosfactor", &C::nosfactor, {0, 1000})  // factor
        .Property("BrakeInput", &C::BrakeInput)
        .Property("Revs", &C::Revs)
        .Property("AccelInput", &C::AccelInput)
        .Field("drivable", &C::drivable)
        .Field("carindex", &C::carindex)
        .Field("torquemodifire", &C::torquemodifire)
        .Field("tractionmodifire", &C::tractionmodifire)
        .Field("downforcemodifire", &C::downforcemodifire)
        .Field("topspeedmodifire", &C::topspeedmodifire)
        .Field("brakesmodifire", &C::brakesmodifire)
        .Field("currentlevel", &C::currentlevel)
        .Field("roadeffect", &C::roadeffect)
        .Property("CurrentSpeed", &C::CurrentSpeed)
        .Property("MaxSpeed", &C::MaxSpeed)
        .Property("CurrentSteerAngle", &C::CurrentSteerAngle)
        .Method("nosmod", &C::nosmod)
        .Method("notnos", &C::notnos);

    RegisterCarAudio(r);

    using W = WheelEffects;
    r.AddComponentType<W>("WheelEffects")
        .Field("SkidTrailTemplate", &W::SkidTrailTemplate)
        .Property("skidTrailsDetachedParent", [](const W&) { return W::skidTrailsDetachedParent; })
        .Field("skidParticles", &W::skidParticles)
        .Property("skidding", &W::skidding)
        .Property("PlayingAudio", &W::PlayingAudio)
        .Method("EmitTyreSmoke", &W::EmitTyreSmoke)
        .Method("EndSkidTrail", &W::EndSkidTrail)
        .Method("PlayAudio", &W::PlayAudio)
        .Method("StopAudio", &W::StopAudio);
}

}  // namespace dustrun
