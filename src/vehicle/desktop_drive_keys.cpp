#include "vehicle/desktop_drive_keys.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/steering_wheel.h"
#include "vehicle/car_user_control.h"
#include "vehicle/helpscript.h"

namespace dustrun {
namespace {

// Calls `press` or `release` when the held state changes.
void Edge(bool& was, bool now, CarUserControl& c, void (CarUserControl::*press)(),
          void (CarUserControl::*release)()) {
    if (now == was) return;
    was = now;
    (c.*(now ? press : release))();
}

constexpr float kFullTurn = 25.0f;  // steering units of a full turn

}  // namespace

CarUserControl* DesktopDriveKeys::Control() {
    if (!control) control = Find<CarUserControl>();
    return control;
}

void DesktopDriveKeys::Update() {
    CarUserControl* c = Control();
    if (!c) return;
    const InputState& in = engine().input();
    const float dt = scene().time().unscaledDeltaTime;

    Edge(throttle_, in.GetKey("w") || in.GetKey("up") || in.padThrottle > kPadPress, *c,
         &CarUserControl::accelrate, &CarUserControl::notaccelrate);
    Edge(brake_, in.GetKey("s") || in.GetKey("down") || in.padBrake > kPadPress, *c,
         &CarUserControl::brake, &CarUserControl::notbrake);
    Edge(handbrake_, in.GetKey("space"), *c, &CarUserControl::hbrake, &CarUserControl::nothbrake);
    if (in.GetKeyDown("c")) c->switchcamera();
    if (in.GetKeyDown("v")) c->rearcam();
    if (in.GetKeyDown("r")) Reset(*c);

    bool left = in.GetKey("a") || in.GetKey("left");
    bool right = in.GetKey("d") || in.GetKey("right");
    float pad = std::fabs(in.padSteer) > kPadDead ? in.padSteer : 0.0f;
    if (c->conmethod == "Touch") {
        Edge(left_, left || pad < -kPadPress, *c, &CarUserControl::lturn, &CarUserControl::lcentr);
        Edge(right_, right || pad > kPadPress, *c, &CarUserControl::rturn, &CarUserControl::rcentr);
    } else if (c->conmethod == "Steering") {
        SteerWheel(*c, static_cast<int>(right) - static_cast<int>(left), pad, dt);
    } else if (c->conmethod == "Tilt") {
        Tilt(*c, static_cast<int>(right) - static_cast<int>(left), pad, dt);
    }
}

void DesktopDriveKeys::SteerWheel(CarUserControl& c, int keys, float pad, float dt) {
    SteeringWheel* wheel = c.steering;
    if (!wheel) return;
    if (keys != 0) {
        wheel->SetAngle(wheel->angle() + static_cast<float>(keys) * keyWheelRate * dt);
        holdingWheel_ = true;
    } else if (pad != 0.0f) {
        // Full stick is a full turn at the current sensitivity.
        float divisor = 9.0f - c.steeringcon;
        float fullLock = divisor > 0.0f ? kFullTurn * divisor : wheel->maxAngle;
        wheel->SetAngle(pad * fullLock);
        holdingWheel_ = true;
    } else if (holdingWheel_) {
        wheel->Release();
        holdingWheel_ = false;
    }
}

void DesktopDriveKeys::Tilt(CarUserControl& c, int keys, float pad, float dt) {
    float target = keys != 0 ? static_cast<float>(keys) * keyTilt : pad * keyTilt;
    c.extraTilt = MoveTowards(c.extraTilt, target, tiltRate * dt);
}

void DesktopDriveKeys::Reset(CarUserControl& c) {
    // The same helper the spawner's reset button reaches.
    if (auto* helper = c.object().FindInChildren<helpscript>(true)) helper->carReset();
}

}  // namespace dustrun
