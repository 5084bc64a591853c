// The driving aids and simulations that run after the torques are set: steering assistance,
// revs and gears, the skid effects and traction control.
#include <cmath>

#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "vehicle/car_controller.h"
#include "vehicle/wheel_effects.h"

namespace dustrun {

namespace {
// Heading changes of this many degrees or more in one step (spins, the 0/360 seam) get no help.
constexpr float kSteerHelpMaxTurnDegrees = 10.0f;

float ULerp(float a, float c, float t) { return (1.0f - t) * a + t * c; }
// Bends the low-gear rev range toward the top, like a real engine's.
float CurveFactor(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
}  // namespace

void CarController::SteerHelper() {
    for (Wheel* w : m_Wheels) {
        WheelHit hit;
        w->GetGroundHit(hit);
        if (hit.normal == Vec3(0.0f)) return;  // a wheel in the air: no help, heading kept
    }
    float yaw = transform().eulerAngles().y;
    if (std::fabs(m_OldRotation - yaw) < kSteerHelpMaxTurnDegrees) {
        float turn = (yaw - m_OldRotation) * m_SteerHelper;
        m_Rigidbody->SetVelocity(AngleAxis(turn, Vec3(0, 1, 0)) * m_Rigidbody->velocity());
    }
    m_OldRotation = yaw;
}

float CarController::SpeedRatio() const {
    float max = MaxSpeed();
    float speed = CurrentSpeed();
    if (max == 0.0f && speed == 0.0f) return 0.0f;  // 0/0: a standing car idles
    return std::fabs(speed / max);  // a zero top speed while moving gives +inf: top gear, full revs
}

void CarController::CalculateGearFactor() {
    float f = 1.0f / static_cast<float>(NoOfGears);
    float target = InverseLerp(f * static_cast<float>(m_GearNum),
                               f * static_cast<float>(m_GearNum + 1), SpeedRatio());
    m_GearFactor = Lerp(m_GearFactor, target, scene().time().fixedDeltaTime * 5.0f);
}

void CarController::CalculateRevs() {
    CalculateGearFactor();
    float gearNumFactor = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
    float revsRangeMin = ULerp(0.0f, m_RevRangeBoundary, CurveFactor(gearNumFactor));
    float revsRangeMax = ULerp(m_RevRangeBoundary, 1.0f, gearNumFactor);
    m_Revs = ULerp(revsRangeMin, revsRangeMax, m_GearFactor);
}

void CarController::GearChanging() {
    float f = SpeedRatio();
    float band = 1.0f / static_cast<float>(NoOfGears);
    float upgearlimit = band * static_cast<float>(m_GearNum + 1);
    float downgearlimit = band * static_cast<float>(m_GearNum);
    if (m_GearNum > 0 && f < downgearlimit) m_GearNum--;
    if (f > upgearlimit && m_GearNum < NoOfGears - 1) m_GearNum++;
}

bool CarController::AnySkidSoundPlaying() const {
    for (const WheelEffects* e : m_WheelEffects)
        if (e->PlayingAudio()) return true;
    return false;
}

void CarController::CheckForWheelSpin() {
    for (int i = 0; i < 4; ++i) {
        WheelHit hit;
        m_Wheels[i]->GetGroundHit(hit);
        if (!isplayer) continue;
        WheelEffects* effects = m_WheelEffects[i];
        if (std::fabs(hit.forwardSlip) >= m_SlipLimit ||
            std::fabs(hit.sidewaysSlip) >= m_SlipLimit) {
            if (roadeffect) effects->EmitTyreSmoke();
            // One screech at a time per car.
            if (!AnySkidSoundPlaying() && roadeffect) effects->PlayAudio();
            continue;
        }
        if (effects->PlayingAudio()) effects->StopAudio();
        effects->EndSkidTrail();
    }
}

void CarController::TractionControl() {
    const DrivenWheels driven = DrivenWheelsOf(m_CarDriveType);
    for (int i = driven.first; i <= driven.last; ++i) {
        WheelHit hit;
        m_Wheels[i]->GetGroundHit(hit);
        AdjustTorque(hit.forwardSlip);
    }
}

// A wheel spinning backward (negative slip) counts as gripping.
void CarController::AdjustTorque(float forwardSlip) {
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0.0f) {
        m_CurrentTorque -= 10.0f * m_TractionControl;
    } else {
        m_CurrentTorque += 10.0f * m_TractionControl;
        if (m_CurrentTorque > m_FullTorqueOverAllWheels)
            m_CurrentTorque = m_FullTorqueOverAllWheels;
    }
}

}  // namespace dustrun
