/*
 * Turns the target ahead into one set of driving inputs per physics step. PhysicsStep calls
 * Decide, which works out a caution speed, lowers it to the route plan and the outside cap, shifts
 * the aim point sideways, and lets Throttle and Steer convert the speed error and aim angle.
 * Contacts reach it through AvoidOtherCar, which leaves an end time, a slowdown and an offset that
 * Decide applies until that time passes. Speeds compared in Decide are in mph, while the rigid
 * body reports m/s.
 */
#include "ai/car_ai_control.h"

#include <algorithm>
#include <cmath>

#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "vehicle/car_controller.h"

namespace dustrun {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kAvoidSeconds = 1.0f;      // avoiding lasts this long after the last touch
constexpr float kYieldSlowdown = 0.5f;     // the car behind takes this share of its speed
constexpr float kBodyHeadingShare = 0.1f;  // above MaxSpeed x this, in m/s, heading = velocity
// m ahead of the tracker's progress point where the plan is read: the progress point trails
// the car a little.
constexpr float kPlanLead = 4.0f;
constexpr float kSlideMinSpeed = 3.0f;  // m/s; slower, the velocity's direction means little
}  // namespace

void CarAIControl::Init() {
    // The car's own row in the noise, so cars started together do not wander in step. Throttle and
    // LateralWander share the row: at equal wander speeds they read the same noise value.
    m_RandomPerlin = engine().random().Value() * 100.0f;
    m_Rigidbody = Find<RigidBody>();
}

void CarAIControl::Start() {
    tracker_ = Find<WaypointProgressTracker>();
    PlannedSpeed();  // builds the plan now rather than in the first driving step
}

// Every case without a plan returns a huge limit rather than 0, so the minimum taken in Decide
// ignores it.
float CarAIControl::PlannedSpeed() {
    constexpr float kNoLimit = 1e9f;
    if (cornerGrip <= 0.0f || brakingGrip <= 0.0f) return kNoLimit;
    if (!tracker_) tracker_ = Find<WaypointProgressTracker>();  // added after Start
    if (!tracker_ || !tracker_->enabled()) return kNoLimit;     // resting: not on the route yet
    WaypointCircuit* route =
        tracker_->circuit() ? tracker_->circuit() : tracker_->cercuittofollow.get();
    if (!route) return kNoLimit;
    // The route is compared by address, so moving waypoints within the same circuit does not
    // rebuild the plan.
    if (route != plannedRoute_ || cornerGrip != plannedCornerGrip_ ||
        brakingGrip != plannedBrakingGrip_) {
        plannedRoute_ = route;
        plannedCornerGrip_ = cornerGrip;
        plannedBrakingGrip_ = brakingGrip;
        plan_.Build(*route, cornerGrip, brakingGrip);
    }
    if (plan_.empty()) return kNoLimit;
    // The plan is in m/s, being built from grips in m/s² and lengths in metres; Decide compares it
    // with speeds in mph.
    return plan_.SpeedAt(tracker_->progressDistance() + kPlanLead) * kMphPerMetrePerSecond;
}

void CarAIControl::SetTarget(SceneObject* target) {
    m_Target = target;
    m_Driving = true;
}

float CarAIControl::OwnTopSpeed() const {
    const float top = m_CarController->MaxSpeed();
    // The clamp keeps the result between 0 and top: a negative bonus adds nothing, and with
    // MaxSpeed 180 a bonus of 60 leaves 120.
    return top - std::clamp(m_CarController->topspeedmodifire, 0.0f, top);
}

float CarAIControl::DesiredSpeed(float maxSpeed, float ownTopSpeed, float cornerDegrees,
                                 float angularSpeed, float distance) const {
    float spin = angularSpeed * m_CautiousAngularVelocityFactor;
    float caution;
    switch (m_BrakeCondition) {
        case BrakeCondition::TargetDirectionDifference:
            caution = InverseLerp(0.0f, m_CautiousMaxAngle, std::max(spin, cornerDegrees));
            break;
        case BrakeCondition::TargetDistance:
            caution = std::max(InverseLerp(0.0f, m_CautiousMaxAngle, spin),
                               InverseLerp(m_CautiousMaxDistance, 0.0f, distance));
            break;
        // NeverBrake switches off caution only; Decide still limits the result by the route plan
        // and speedCap.
        default:
            return maxSpeed;
    }
    return Lerp(maxSpeed, ownTopSpeed * m_CautiousSpeedFactor, caution);
}

float CarAIControl::Throttle(float desiredSpeed, float currentSpeed, float now) const {
    float sensitivity = desiredSpeed < currentSpeed ? m_BrakeSensitivity : m_AccelSensitivity;
    float accel = Clamp((desiredSpeed - currentSpeed) * sensitivity, -1.0f, 1.0f);
    float wander = PerlinNoise(now * m_AccelWanderSpeed, m_RandomPerlin);
    return accel * ((1.0f - m_AccelWanderAmount) + wander * m_AccelWanderAmount);
}

// By default full lock is reached 20 degrees off the aim. A point 1 m right and 10 m ahead lies
// 5.7 degrees off and gives about 0.29. A negative speed flips the sign, since a car rolling
// backward turns its nose the other way.
float CarAIControl::Steer(const Vec3& localAim, float currentSpeed) const {
    float angle = std::atan2(localAim.x, localAim.z) * kDegreesPerRadian;
    return Clamp(angle * m_SteerSensitivity, -1.0f, 1.0f) * Sign(currentSpeed);
}

// Noise of 0.5 means no offset; 0.75 with the default 3 m gives 1.5 m to the right.
float CarAIControl::LateralWander(float now) const {
    return (PerlinNoise(now * m_LateralWanderSpeed, m_RandomPerlin) * 2.0f - 1.0f) *
           m_LateralWanderDistance;
}

void CarAIControl::AvoidOtherCar(const Vec3& otherPosition, float now) {
    m_AvoidOtherCarTime = now + kAvoidSeconds;
    Vec3 own = transform().position();
    // Of two cars facing the same way, the one behind sees the other within 90 degrees and halves
    // its speed, while the one in front keeps its own. Slowing both would leave them side by side.
    m_AvoidOtherCarSlowdown =
        Angle(transform().forward(), otherPosition - own) < 90.0f ? kYieldSlowdown : 1.0f;
    Vec3 local = transform().InverseTransformPoint(otherPosition);
    // Away from the other car; dead ahead or behind counts as on the right.
    m_AvoidPathOffset = m_LateralWanderDistance * -Sign(std::atan2(local.x, local.z));
}

DriveInput CarAIControl::Decide(float now) {
    if (!m_Target || !m_Driving) return {0.0f, 0.0f, -1.0f, 1.0f};

    float maxSpeed = m_CarController->MaxSpeed();
    float currentSpeed = m_CarController->CurrentSpeed();
    Vec3 heading = transform().forward();
    float angularSpeed = 0.0f;
    if (m_Rigidbody) {
        // The threshold mixes units on purpose of scale: a MaxSpeed of 150 mph switches at 15 m/s,
        // about 34 mph. Above it a sliding car measures the corner from where it travels, not from
        // where its nose points.
        if (m_Rigidbody->speed() > maxSpeed * kBodyHeadingShare) heading = m_Rigidbody->velocity();
        angularSpeed = glm::length(m_Rigidbody->angularVelocity());
    }

    const Transform& target = m_Target->transform();
    Vec3 aim = target.position();
    float corner = Angle(target.forward(), heading);
    float desired = DesiredSpeed(maxSpeed, OwnTopSpeed(), corner, angularSpeed,
                                 glm::length(aim - transform().position()));
    desired = std::min({desired, PlannedSpeed(), speedCap});

    // The avoidance offset replaces the wander rather than adding to it, and the slowdown comes
    // after the limits above, so it can only lower the speed they allow.
    if (now < m_AvoidOtherCarTime) {
        desired *= m_AvoidOtherCarSlowdown;
        aim += target.right() * m_AvoidPathOffset;
    } else {
        aim += target.right() * LateralWander(now);
    }

    float accel = Throttle(desired, currentSpeed, now);
    if (slideLiftAngle > 0.0f && accel > 0.0f && m_Rigidbody &&
        m_Rigidbody->speed() > kSlideMinSpeed) {
        // Off the throttle while the car slides: more torque than grip only widens the slide.
        const float slide = Angle(transform().forward(), m_Rigidbody->velocity());
        // Full throttle up to the lift angle, then a linear fade: with slideLiftAngle 10, a 15
        // degree slide halves the throttle and 20 degrees removes it. Braking is untouched, as
        // only positive values get here.
        accel *= 1.0f - InverseLerp(slideLiftAngle, 2.0f * slideLiftAngle, slide);
    }
    Vec3 localAim = transform().InverseTransformPoint(aim);
    float steer = Steer(localAim, currentSpeed);

    // Measured to the shifted aim point, so a 3 m sideways offset can keep a car standing at the
    // target outside a 2 m threshold. This step's inputs still go out; full braking starts with
    // the next step and lasts until SetTarget or other code sets m_Driving again.
    if (m_StopWhenTargetReached && glm::length(localAim) < m_ReachTargetThreshold)
        m_Driving = false;
    return {steer, accel, accel, 0.0f};
}

void CarAIControl::PhysicsStep() {
    if (!go) return;
    DriveInput in = Decide(static_cast<float>(scene().time().Now()));
    in.steering *= steerUnits;
    m_CarController->Drive(*this, in);
}

void CarAIControl::OnContactStep(const Contact& collision) {
    // Only other AI cars make it yield; the player, traffic and scenery do not.
    RigidBody* other = collision.body;
    if (!other || !other->object().Find<CarAIControl>()) return;
    AvoidOtherCar(other->transform().position(), static_cast<float>(scene().time().Now()));
}

}  // namespace dustrun
