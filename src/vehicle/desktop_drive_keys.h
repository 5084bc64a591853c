#pragma once
// The desktop's keys and gamepad on the player's car, through the same handlers the touch
// buttons reach, as the player bound them in the settings (InputState::bindings; by default
// W/Up throttle, S/Down brake, Space handbrake, C next camera, V rear view, R back to the last
// checkpoint). A/D and Left/Right steer the way the control method does:
// as the left and right buttons ("Touch"), by turning the on-screen wheel ("Steering"), or by
// tilting ("Tilt"). The pad's triggers press throttle and brake; its stick steers.
//
// Handlers run only on a change of what the keys hold, so a touch button held at the same time
// is never let go by a key that was not pressed.
#include "platform/core/component.h"

namespace dustrun {

class CarUserControl;

class DesktopDriveKeys : public Component {
  public:
    // ---- designer ----
    Ref<CarUserControl> control;  // the car's input; the one on this object when null
    float keyWheelRate = 360.0f;  // wheel turn while a steer key is held, degrees per real second
    float keyTilt = 1.0f;         // tilt a steer key stands for, g, + right
    float tiltRate = 4.0f;        // how fast the key tilt comes and goes, g per real second

    void Start() override;
    void Update() override;

    static constexpr float kPadPress =
        0.5f;  // trigger or stick travel that counts as a press, 0..1
    static constexpr float kPadDead = 0.05f;  // stick travel ignored as noise, 0..1

  private:
    CarUserControl* Control();
    void SteerWheel(CarUserControl& c, int keys, float pad, float dt);
    void Tilt(CarUserControl& c, int keys, float pad, float dt);
    void Reset(CarUserControl& c);

    bool throttle_ = false;
    bool brake_ = false;
    bool handbrake_ = false;
    bool left_ = false;
    bool right_ = false;
    bool holdingWheel_ = false;
};

}  // namespace dustrun
