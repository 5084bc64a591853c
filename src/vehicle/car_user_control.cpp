#include "vehicle/car_user_control.h"

#include <cmath>
#include <string>

#include "platform/core/kept_heap.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/wheel.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"

namespace dustrun {
namespace {

constexpr float kWidestSteering = 35.0f;   // the widest value any method hands to Move
constexpr float kButtonSteering = 25.0f;   // a button's target without assist
constexpr float kReadoutFactor = 1.7f;     // mph to the number the readout shows
constexpr float kWheelDivisorBase = 9.0f;  // wheel degrees per steering unit = this - steeringcon
constexpr float kTiltGain = 8.0f;          // steering units per g per unit of sensitivity

// Steering assist for a button press: target magnitude and rate by the speed at the press.
struct AssistBand {
    float upToMph;  // the band holds speeds up to and including this
    bool changes;   // false: the press keeps the previous target and rate
    float target;
    float rate;
};
constexpr AssistBand kAssistBands[] = {
    {10.0f, true, 35.0f, 3.0f},  {30.0f, true, 30.0f, 10.0f}, {60.0f, true, 20.0f, 20.0f},
    {80.0f, true, 10.0f, 30.0f}, {100.0f, false, 0.0f, 0.0f},
};
constexpr AssistBand kAssistAbove = {0.0f, true, 5.0f, 40.0f};

const AssistBand& AssistFor(float mph) {
    for (const AssistBand& band : kAssistBands)
        if (mph <= band.upToMph) return band;
    return kAssistAbove;
}

// The handbrake's slide grip: lower stiffness and an earlier peak.
FrictionCurve Loosened(FrictionCurve curve, float stiffness, float extremumSlip) {
    curve.stiffness = stiffness;
    curve.extremumSlip = extremumSlip;
    return curve;
}

}  // namespace

float CarUserControl::v = 0.0f;
float CarUserControl::b = 0.0f;
float CarUserControl::h = 0.0f;
// The buttons are the simulation's state too: a kept copy of it holds them.
const bool kKeptButtons = [] {
    KeptHeap::KeepGlobal(&CarUserControl::v, sizeof CarUserControl::v);
    KeptHeap::KeepGlobal(&CarUserControl::b, sizeof CarUserControl::b);
    KeptHeap::KeepGlobal(&CarUserControl::h, sizeof CarUserControl::h);
    return true;
}();

void CarUserControl::Start() {
    // After CarController's start-up, so the captured curves hold the traction upgrade.
    fricval = m_Car->m_Wheels[2]->sidewaysFriction;
    fricvalf = m_Car->m_Wheels[0]->sidewaysFriction;
    rearcamera->SetActive(false);
    for (int i = 0; i < static_cast<int>(cameras.size()); ++i)
        if (i != currentcam) ShowCamera(i, false);
    notbrake();
    v = 0.0f;
    // With the assist on this sets the standstill rate.
    lturn();
    rturn();
    lcenter = true;
    rcenter = true;
}

void CarUserControl::PhysicsStep() {
    UpdateSpeedReadout();
    const float dt = scene().time().fixedDeltaTime;
    if (conmethod == "Touch") {
        if (lcenter && rcenter) {
            float t = Clamp01(dt * centercon);
            turnangle += (Vec3(0.0f) - turnangle) * t;
            steerangle.y = 0.0f;
        } else {
            float t = Clamp01(dt * steeringcon);
            turnangle += (steerangle - turnangle) * t;
        }
    } else if (conmethod == "Steering") {
        float q = SteeringFromWheel();
        float lim = kWidestSteering;
        if (steeringassist) {
            float s = m_Car->CurrentSpeed();
            lim = s > 0.0f ? Clamp(350.0f / s, 2.0f, kWidestSteering) : kWidestSteering;
        }
        turnangle.y = Clamp(q, -lim, lim);
    } else if (conmethod == "Tilt") {
        turnangle.y =
            Clamp(TiltInput() * kTiltGain * steeringcon, -kWidestSteering, kWidestSteering);
    }
    m_Car->Drive(*this, {turnangle.y, v, b, h});
}

void CarUserControl::UpdateSpeedReadout() {
    // Short digits stay in the string's own buffer: no allocation per step.
    speed->text = std::to_string(TruncToInt(m_Car->CurrentSpeed() * kReadoutFactor));
}

float CarUserControl::SteeringFromWheel() const {
    float w = steering ? steering->angle() : 0.0f;
    float divisor = kWheelDivisorBase - steeringcon;
    if (divisor > 0.0f) return w / divisor;
    // A sensitivity of 9 or more leaves no divisor; steer at full lock the way the wheel points.
    static bool logged = false;
    if (!logged) {
        logged = true;
        DebugLog::Write("CarUserControl: steering sensitivity " + std::to_string(steeringcon) +
                        " is 9 or more; the wheel steers at full lock");
    }
    return w == 0.0f ? 0.0f : Sign(w) * kWidestSteering;
}

float CarUserControl::TiltInput() const { return engine().input().acceleration.x + extraTilt; }

void CarUserControl::accelrate() {
    v = 1.0f;
    b = 0.0f;
}

void CarUserControl::notaccelrate() { v = 0.0f; }

void CarUserControl::brake() {
    b = -1.0f;
    v = 0.0f;
    brakelight->SetActive(true);
}

void CarUserControl::notbrake() {
    b = 0.0f;
    brakelight->SetActive(false);
}

void CarUserControl::hbrake() {
    h = 1.0f;
    for (int i : {2, 3}) m_Car->m_Wheels[i]->sidewaysFriction = Loosened(fricval, 0.3f, 0.7f);
    for (int i : {0, 1}) m_Car->m_Wheels[i]->sidewaysFriction = Loosened(fricvalf, 0.6f, 0.5f);
}

void CarUserControl::nothbrake() {
    h = 0.0f;
    for (int i : {0, 1}) m_Car->m_Wheels[i]->sidewaysFriction = fricvalf;
    for (int i : {2, 3}) m_Car->m_Wheels[i]->sidewaysFriction = fricval;
}

void CarUserControl::Turn(float side) {
    if (!steeringassist) {
        steerangle = Vec3(0.0f, side * kButtonSteering, 0.0f);
        return;
    }
    const AssistBand& band = AssistFor(m_Car->CurrentSpeed());
    if (!band.changes) return;
    steerangle = Vec3(0.0f, side * band.target, 0.0f);
    steeringcon = band.rate;
}

void CarUserControl::lturn() {
    Turn(-1.0f);
    lcenter = false;
}

void CarUserControl::lcentr() { lcenter = true; }

void CarUserControl::rturn() {
    Turn(1.0f);
    rcenter = false;
}

void CarUserControl::rcentr() { rcenter = true; }

void CarUserControl::ShowCamera(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(cameras.size())) return;
    if (SceneObject* cam = cameras[static_cast<std::size_t>(index)]) cam->SetActive(shown);
}

void CarUserControl::switchcamera() {
    int count = static_cast<int>(cameras.size());
    currentcam = currentcam < count - 1 ? currentcam + 1 : 0;
    for (int i = 0; i < count; ++i) ShowCamera(i, i == currentcam);
}

void CarUserControl::rearcam() {
    bool rearShown = rearcamera->active();
    ShowCamera(currentcam, rearShown);
    rearcamera->SetActive(!rearShown);
}

}  // namespace dustrun
