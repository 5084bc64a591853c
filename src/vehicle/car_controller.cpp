#include "vehicle/car_controller.h"

#include <algorithm>
#include <limits>

#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "profile/build_index.h"
#include "vehicle/wheel_effects.h"

namespace dustrun {

int CarController::NoOfGears = 5;

namespace {
constexpr float kKphPerMetrePerSecond = 3.6f;
// Above this speed (mph), moving forward, the foot brake brakes; below it, it reverses.
constexpr float kReverseBelowMph = 5.0f;
// Velocity more than this far (degrees) from the heading counts as not moving forward.
constexpr float kForwardConeDegrees = 50.0f;
}  // namespace

void CarController::Start() {
    // Upgrades are folded in once; later changes to the modifiers have no effect.
    m_FullTorqueOverAllWheels += torquemodifire;
    m_BrakeTorque += brakesmodifire;
    m_Downforce += downforcemodifire;
    m_Topspeed += topspeedmodifire;

    const bool fixedGrip = currentlevel == buildindex::kFixedGripLevel;
    for (int i = 0; i < 4; ++i) {
        Wheel* w = m_Wheels[i];
        FrictionCurve forward = w->forwardFriction;
        forward.stiffness += tractionmodifire;
        w->forwardFriction = forward;
        FrictionCurve sideways = w->sidewaysFriction;
        if (fixedGrip)
            sideways.stiffness = i < 2 ? 1.0f : 0.6f;  // this level's fixed grip balance
        else
            sideways.stiffness += tractionmodifire;
        w->sidewaysFriction = sideways;
    }
    if (fixedGrip) m_SteerHelper = 0.5f;

    m_Rigidbody = Find<RigidBody>();
    if (m_Rigidbody) m_Rigidbody->SetCenterOfMass(m_CentreOfMassOffset);
    m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
    m_CurrentTorque = m_FullTorqueOverAllWheels - m_TractionControl * m_FullTorqueOverAllWheels;
}

float CarController::CurrentSpeed() const {
    return m_Rigidbody ? m_Rigidbody->speed() * kMphPerMetrePerSecond : 0.0f;
}

bool CarController::Drive(const Component& driver, const DriveInput& input) {
    if (!IsDriver(driver)) return false;
    m_DriveInput = input;
    ++m_DriveCount;
    Move(input);
    return true;
}

void CarController::TakeOver(const Component& driver) { m_TakenOverBy = &driver; }

void CarController::HandBack(const Component& driver) {
    if (m_TakenOverBy == &driver) m_TakenOverBy = nullptr;
}

void CarController::nosmod() { nosfactor = 100.0f; }
void CarController::notnos() { nosfactor = 1.0f; }

void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
    if (!drivable || !m_Rigidbody) return;

    for (int i = 0; i < 4; ++i) {
        Vec3 position;
        Quat rotation;
        m_Wheels[i]->GetWorldPose(position, rotation);
        m_WheelMeshes[i]->transform().SetPositionAndRotation(position, rotation);
    }

    steering = Clamp(steering, -25.0f, 25.0f);
    m_AccelInput = accel = Clamp(accel, 0.0f, 1.0f);
    m_BrakeInput = footbrake = 0.0f - Clamp(footbrake, -1.0f, 0.0f);  // +0 when released
    handbrake = Clamp(handbrake, 0.0f, 1.0f);

    m_SteerAngle = steering * m_MaximumSteerAngle;
    for (int i = 0; i < 2; ++i) m_Wheels[i]->steerAngle = m_SteerAngle;

    SteerHelper();
    ApplyDrive(accel, footbrake);
    CapSpeed();

    if (handbrake > 0.0f) {
        float hbTorque = handbrake * m_MaxHandbrakeTorque;
        for (int i = 2; i < 4; ++i) m_Wheels[i]->brakeTorque = hbTorque;
    }

    CalculateRevs();
    GearChanging();
    AddDownForce();
    CheckForWheelSpin();
    TractionControl();
}

void CarController::ApplyDrive(float accel, float footbrake) {
    const DrivenWheels driven = DrivenWheelsOf(m_CarDriveType);
    auto setDrivenMotors = [&](float torque) {
        for (int i = driven.first; i <= driven.last; ++i) m_Wheels[i]->motorTorque = torque;
    };
    if (driven.count() > 0)
        setDrivenMotors(accel * (m_CurrentTorque / static_cast<float>(driven.count())) * nosfactor);

    // Same test for every wheel: the car's motion does not change within the step.
    bool brakingForward =
        CurrentSpeed() > kReverseBelowMph &&
        Angle(transform().forward(), m_Rigidbody->velocity()) < kForwardConeDegrees;
    if (brakingForward) {
        for (Wheel* w : m_Wheels) w->brakeTorque = m_BrakeTorque * footbrake;
    } else if (footbrake > 0.0f) {
        // Standing, slow or rolling back with the brake pressed: reverse. The boost does not
        // apply backward.
        for (Wheel* w : m_Wheels) w->brakeTorque = 0.0f;
        setDrivenMotors(-m_ReverseTorque * footbrake);
    } else if (accel > 0.0f && CurrentSpeed() <= kReverseBelowMph) {
        // A released handbrake stays on (below), except on a wheel the engine drives: a rear-
        // or four-wheel-drive car would otherwise push its own locked rear axle and, short of
        // the torque to drag it, never get past the 5 mph that lets the lock go.
        for (int i = driven.first; i <= driven.last; ++i) m_Wheels[i]->brakeTorque = 0.0f;
    }
    // Otherwise the wheels keep their brake torque: a released handbrake stays on.
}

void CarController::CapSpeed() {
    float perMetrePerSecond;
    switch (m_SpeedType) {
        case SpeedType::MPH:
            perMetrePerSecond = kMphPerMetrePerSecond;
            break;
        case SpeedType::KPH:
            perMetrePerSecond = kKphPerMetrePerSecond;
            break;
        default:
            return;
    }
    float speed = m_Rigidbody->speed();
    if (speed * perMetrePerSecond > m_Topspeed * nosfactor && speed > 0.0f) {
        // A negative top speed (a large negative upgrade) stops the car rather than turning it.
        float capped = std::max(m_Topspeed, 0.0f) / perMetrePerSecond;
        m_Rigidbody->SetVelocity(m_Rigidbody->velocity() / speed * capped);
    }
}

void CarController::AddDownForce() {
    RigidBody* body = m_Wheels[0]->attachedRigidbody();
    if (!body) body = m_Rigidbody;
    body->AddForce(-transform().up() * m_Downforce * nosfactor / 50.0f * body->speed());
}

}  // namespace dustrun
