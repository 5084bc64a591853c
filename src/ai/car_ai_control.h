#pragma once
// The opponent's driver: on every physics step turns the route target into steering, throttle
// and brakes for the car's controller, slowing for corners, spin or the target's distance, with
// slow random wander, and yielding for a second after touching another AI car.
#include "ai/route_speed_plan.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "vehicle/drive_input.h"

namespace dustrun {

class CarController;
class RigidBody;
class SceneObject;
class WaypointCircuit;
class WaypointProgressTracker;

enum class BrakeCondition {
    NeverBrake = 0,                 // always aim for the top speed
    TargetDirectionDifference = 1,  // slow for the corner the target faces, or for spin
    TargetDistance = 2,             // slow as the target comes close, or for spin
};

class CarAIControl : public Component {
  public:
    // ---- designer settings ----
    float m_CautiousSpeedFactor = 0.05f;   // share of the top speed wanted at full caution, 0..1
    float m_CautiousMaxAngle = 50.0f;      // degrees of corner or spin at which caution is full
    float m_CautiousMaxDistance = 100.0f;  // m from the target at which distance caution begins
    float m_CautiousAngularVelocityFactor = 30.0f;  // degrees of caution per rad/s of body spin
    float m_SteerSensitivity = 0.05f;      // steering input per degree off the aim point, + right
    float m_AccelSensitivity = 0.04f;      // throttle per mph below the desired speed
    float m_BrakeSensitivity = 1.0f;       // brake per mph above the desired speed
    float m_LateralWanderDistance = 3.0f;  // m of sideways wander either way, and of swerve
    float m_LateralWanderSpeed = 0.1f;     // noise rate of the sideways wander, per game-second
    float m_AccelWanderAmount = 0.1f;      // share of the throttle that wanders, 0..1
    float m_AccelWanderSpeed = 0.1f;       // noise rate of the throttle wander, per game-second
    BrakeCondition m_BrakeCondition = BrakeCondition::TargetDistance;
    bool m_Driving = false;     // false: full brakes every step
    Ref<SceneObject> m_Target;  // the route tracker's target; none: the car brakes
    bool m_StopWhenTargetReached = false;
    float m_ReachTargetThreshold = 2.0f;  // m from the aim point that counts as reached
    Ref<CarController> m_CarController;
    bool go = false;  // set at the race start; until then the driver sends nothing
    // Steering units Move gets per unit of this driver's -1..1. Opponents keep 1; as the autopilot
    // on a player's car (1 degree per unit) it is that car's full lock, 25.
    float steerUnits = 1.0f;
    // Grip the driver plans its speed along the route with: it is never faster than it can brake
    // down from before each bend ahead and then hold through that bend. A top speed raised far
    // past the template's (the strength bonus) would otherwise carry the car off the road, as
    // the caution speeds above are shares of the top speed. 0 in either: no plan.
    float cornerGrip = 0.0f;   // m/s² of sideways acceleration it takes a bend with, >= 0
    float brakingGrip = 0.0f;  // m/s² of deceleration it counts on before a bend, >= 0
    // Degrees between the car's heading and its velocity from which the throttle eases off,
    // none left at twice this: a slide fed with a large torque bonus turns into a spin. 0: never.
    float slideLiftAngle = 0.0f;
    // mph the driver never wants more than, set from outside (the autopilot on its way to its
    // route slows for the turn onto it).
    float speedCap = 1e9f;

    void SetTarget(SceneObject* target);

    // ---- the rules, on explicit inputs (speeds in mph, as CarController reports them) ----
    // corner: degrees between the target's facing and the heading; spin: body rad/s;
    // distance: m to the target.
    float DesiredSpeed(float maxSpeed, float cornerDegrees, float angularSpeed,
                       float distance) const {
        return DesiredSpeed(maxSpeed, maxSpeed, cornerDegrees, angularSpeed, distance);
    }
    // The same with full caution taken as a share of ownTopSpeed (mph) rather than of maxSpeed.
    float DesiredSpeed(float maxSpeed, float ownTopSpeed, float cornerDegrees, float angularSpeed,
                       float distance) const;
    // mph whose share is wanted at full caution: the top speed without the strength bonus the
    // level gives opponents as the player wins (a turn wants the same speed however fast the
    // straights are; a share of the raised top speed would take corners at 80 mph and more).
    float OwnTopSpeed() const;
    float Throttle(float desiredSpeed, float currentSpeed, float now) const;  // -1..1
    float Steer(const Vec3& localAim, float currentSpeed) const;              // -1..1, + right
    float LateralWander(float now) const;  // m along the target's right axis, + right
    // A touch with another AI car at otherPosition (world, m).
    void AvoidOtherCar(const Vec3& otherPosition, float now);
    // What this step sends to Move (everything but the `go` gate and steerUnits): steering -1..1,
    // the signed throttle as accel and footbrake. May stop the car at its target.
    DriveInput Decide(float now);
    // mph the route plan allows where the car is now; very large without a plan.
    float PlannedSpeed();

    // ---- run-time state ----
    float randomPerlin() const { return m_RandomPerlin; }            // this car's noise row, 0..100
    float avoidOtherCarTime() const { return m_AvoidOtherCarTime; }  // game clock, s
    float avoidOtherCarSlowdown() const {
        return m_AvoidOtherCarSlowdown;
    }                                                            // factor on the desired speed
    float avoidPathOffset() const { return m_AvoidPathOffset; }  // m along the target's right axis
    RigidBody* rigidbody() const { return m_Rigidbody; }

    void Init() override;
    void Start() override;
    void PhysicsStep() override;
    void OnContactStep(const Contact& collision) override;

  private:
    float m_RandomPerlin = 0.0f;
    float m_AvoidOtherCarTime = 0.0f;
    float m_AvoidOtherCarSlowdown = 0.0f;
    float m_AvoidPathOffset = 0.0f;
    Ref<RigidBody> m_Rigidbody;

    Ref<WaypointProgressTracker> tracker_;  // the car's own, for where it is on the route
    RouteSpeedPlan plan_;
    // What plan_ was built from: a change to either rebuilds it.
    const WaypointCircuit* plannedRoute_ = nullptr;
    float plannedCornerGrip_ = 0.0f, plannedBrakingGrip_ = 0.0f;
};

}  // namespace dustrun
