#include "vehicle/desktop_drive_keys.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/control_bindings.h"
#include "platform/save/save_store.h"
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

void DesktopDriveKeys::Start() {
    // The player's bindings as saved from the settings, read afresh for each level.
    engine().input().bindings = ControlBindings::Load(engine().save());
}

void DesktopDriveKeys::Update() {
    CarUserControl* c = Control();
    if (!c) return;
    const InputState& in = engine().input();
    const ControlBindings& b = in.bindings;
    const float dt = scene().time().unscaledDeltaTime;

    // A key or pad button counts at once; a trigger or stick past kPadPress.
    Edge(throttle_, b.Value(in, DriveAction::Throttle) > kPadPress, *c, &CarUserControl::accelrate,
         &CarUserControl::notaccelrate);
    Edge(brake_, b.Value(in, DriveAction::Brake) > kPadPress, *c, &CarUserControl::brake,
         &CarUserControl::notbrake);
    Edge(handbrake_, b.Value(in, DriveAction::Handbrake) > kPadPress, *c, &CarUserControl::hbrake,
         &CarUserControl::nothbrake);
    if (b.Pressed(in, DriveAction::Camera)) c->switchcamera();
    if (b.Pressed(in, DriveAction::RearView)) c->rearcam();
    if (b.Pressed(in, DriveAction::Reset)) Reset(*c);

    // Keys and buttons steer at the key rate; a stick (or trigger) bound to steering steers
    // by its travel.
    bool left = false, right = false;
    const float leftTravel = b.Value(in, DriveAction::SteerLeft, &left);
    const float rightTravel = b.Value(in, DriveAction::SteerRight, &right);
    float pad = (right ? 0.0f : rightTravel) - (left ? 0.0f : leftTravel);
    if (std::fabs(pad) <= kPadDead) pad = 0.0f;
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
