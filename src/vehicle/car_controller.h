#pragma once
// The drivetrain and handling of every car: turns the driver's steering, throttle and brakes
// into wheel torques and steer angles once per physics step, then runs the driving aids.
#include <array>
#include <cstdint>
#include <iterator>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "vehicle/drive_input.h"

namespace dustrun {

class RigidBody;
class SceneObject;
class Wheel;
class WheelEffects;

enum class CarDriveType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };
enum class SpeedType { MPH = 0, KPH = 1 };

// The wheels the engine drives, a run of m_Wheels indices; empty for an unknown drive type.
struct DrivenWheels {
    int first = 0, last = -1;
    int count() const { return last - first + 1; }
};
// By CarDriveType value: front, rear, four-wheel drive.
inline constexpr DrivenWheels kDrivenWheels[] = {{0, 1}, {2, 3}, {0, 3}};
constexpr DrivenWheels DrivenWheelsOf(CarDriveType type) {
    const auto i = static_cast<unsigned>(type);
    return i < std::size(kDrivenWheels) ? kDrivenWheels[i] : DrivenWheels{};
}

// What the car template sets, under the designer names the scene data uses. Only the
// controller's start-up changes them: it folds the upgrades into m_FullTorqueOverAllWheels,
// m_BrakeTorque, m_Downforce and m_Topspeed (so they read "after the upgrade" from then on), and
// the fixed-grip level sets m_SteerHelper.
struct CarControllerSettings {
    bool isplayer = false;  // skid effects run only on the player's car
    CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
    // 0, 1 front (steered), 2, 3 rear (handbrake).
    std::array<Ref<Wheel>, 4> m_Wheels{};
    std::array<Ref<SceneObject>, 4> m_WheelMeshes{};
    std::array<Ref<WheelEffects>, 4> m_WheelEffects{};
    Vec3 m_CentreOfMassOffset{0.0f};   // body coordinates, m
    float m_MaximumSteerAngle = 0.0f;  // front-wheel steer, degrees per unit of steering input
    float m_SteerHelper = 0.0f;  // share of each step's heading change given to the velocity, 0..1
    float m_TractionControl = 0.0f;  // strength, 0..1; start torque is (1 - this) x full torque
    float m_FullTorqueOverAllWheels = 0.0f;  // N·m, ceiling of the engine torque, + drives forward
    float m_ReverseTorque = 0.0f;  // N·m per driven wheel at full brake when reversing, + backward
    float m_Downforce = 100.0f;    // gives m_Downforce / 50 N per m/s of speed, along the car's -up
    SpeedType m_SpeedType = SpeedType::MPH;  // unit of m_Topspeed
    float m_Topspeed =
        200.0f;  // in m_SpeedType units; below 0 (a large negative upgrade) stops the car
    float m_RevRangeBoundary = 1.0f;  // revs boundary between low and high gears, 0..1
    float m_SlipLimit = 0.0f;         // |slip| at which a wheel skids or spins, dimensionless
    float m_BrakeTorque = 0.0f;       // N·m per wheel at full foot brake, >= 0
    int carindex = 0;                 // this car's entry in the car records
};

class CarController : public Component, public CarControllerSettings {
  public:
    // ---- written by other components ----
    float nosfactor = 1.0f;  // boost: 1 off, 100 on; multiplies thrust, speed limit and downforce
    bool drivable = false;   // false freezes Move
    float torquemodifire = 0.0f;     // N·m added to m_FullTorqueOverAllWheels at start-up
    float tractionmodifire = 0.0f;   // added to every wheel's friction stiffness at start-up
    float downforcemodifire = 0.0f;  // added to m_Downforce at start-up
    float topspeedmodifire = 0.0f;   // m_SpeedType units added to m_Topspeed at start-up
    float brakesmodifire = 0.0f;     // N·m added to m_BrakeTorque at start-up
    int currentlevel = 0;            // build index of the running level
    bool roadeffect = false;  // on a surface other than terrain: skidding smokes and screeches

    static int NoOfGears;  // gears of every car

    // steering: clamped to -25..25, negative left, times m_MaximumSteerAngle gives the front
    // wheels' angle in degrees, so its unit depends on the car: the player's cars (1 degree per
    // unit) take +-25, the opponents (25 degrees per unit) +-1. accel 0..1; footbrake -1 (full)
    // .. 0; handbrake 0..1. Does nothing while drivable is false.
    void Move(float steering, float accel, float footbrake, float handbrake);
    void Move(const DriveInput& in) { Move(in.steering, in.accel, in.footbrake, in.handbrake); }

    // ---- who drives: one driver per car ----
    // Every driver (CarUserControl, CarAIControl, a scenario, the autopilot, a replay) is a
    // component that fills a DriveInput once per physics step, in its PhysicsStep, and hands it
    // to Drive. The car's own driver drives unless another has called TakeOver; from then on
    // only the taker's input reaches Move, until it calls HandBack.
    //   Autopilot: add a CarAIControl to the player's car (m_CarController = this car, a target,
    //   m_Driving and go set, steerUnits = 25 for the player's 1 degree per unit), then
    //   TakeOver(*ai); HandBack(*ai) gives the car back to the player's CarUserControl.
    //   Replay: a component that records driveInput() each step, or hands recorded inputs in.
    // A taker that lives on another object must hand back before it is destroyed.
    bool Drive(const Component& driver, const DriveInput& input);  // true: it reached Move
    void TakeOver(const Component& driver);                        // replaces any earlier taker
    void HandBack(const Component& driver);  // only the current taker can hand back
    const Component* takenOverBy() const { return m_TakenOverBy; }  // null: the own driver
    // True when this driver's input would reach Move.
    bool IsDriver(const Component& driver) const {
        return !m_TakenOverBy || m_TakenOverBy == &driver;
    }
    const DriveInput& driveInput() const { return m_DriveInput; }  // last input that reached Move
    // Inputs that reached Move so far: a recorder tells a step without a driver by it.
    std::uint32_t driveCount() const { return m_DriveCount; }
    void nosmod();
    void notnos();

    float CurrentSpeed() const;  // mph, >= 0, whatever m_SpeedType says
    float MaxSpeed() const { return m_Topspeed; }
    float CurrentSteerAngle() const { return m_SteerAngle; }  // degrees, + right
    float Revs() const { return m_Revs; }                     // simulated engine revs, about 0..1
    float AccelInput() const { return m_AccelInput; }         // throttle of the last Move, 0..1
    float BrakeInput() const { return m_BrakeInput; }         // foot brake of the last Move, 0..1

    float maxHandbrakeTorque() const { return m_MaxHandbrakeTorque; }
    float currentTorque() const { return m_CurrentTorque; }
    int gearNum() const { return m_GearNum; }
    float gearFactor() const { return m_GearFactor; }
    float oldRotation() const { return m_OldRotation; }

    void Start() override;

  private:
    void SteerHelper();
    void ApplyDrive(float accel, float footbrake);
    void CapSpeed();
    void CalculateGearFactor();
    void CalculateRevs();
    void GearChanging();
    void AddDownForce();
    void CheckForWheelSpin();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    bool AnySkidSoundPlaying() const;
    // |CurrentSpeed / MaxSpeed|, 0 for a standing car with a top speed of 0.
    float SpeedRatio() const;

    // ---- run-time state ----
    float m_MaxHandbrakeTorque = 0.0f;  // N·m, set at start-up to lock the rear wheels
    float m_SteerAngle = 0.0f;          // degrees, + right
    int m_GearNum = 0;                  // 0 .. NoOfGears - 1
    float m_GearFactor = 0.0f;          // speed's place in the current gear's band, 0..1
    float m_OldRotation = 0.0f;         // heading at the last steering-assist step, degrees 0..360
    float m_CurrentTorque = 0.0f;       // N·m available now, moved by traction control
    Ref<RigidBody> m_Rigidbody;
    float m_BrakeInput = 0.0f;
    float m_Revs = 0.0f;
    float m_AccelInput = 0.0f;

    const Component* m_TakenOverBy = nullptr;
    DriveInput m_DriveInput;
    std::uint32_t m_DriveCount = 0;
};

}  // namespace dustrun
