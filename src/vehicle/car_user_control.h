#pragma once
// The player's driver: turns the level's buttons, the accelerometer or the on-screen steering
// wheel into the inputs of CarController::Move on every physics step. It also shows the speed,
// switches the brake light, loosens the tyres while the handbrake is held so the car slides, and
// switches between the car's chase cameras and its rear view.
//
// Steering values are degree-like throughout: +-25 is a full turn of the buttons without assist,
// +-35 the widest any method gives; Move clamps to +-25. Negative steers left.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/friction_curve.h"

namespace dustrun {

class CarController;
class SceneObject;
class SteeringWheel;
class Text;

class CarUserControl : public Component {
  public:
    // ---- set by the settings (through helpscript) or on the template ----
    float steeringcon = 0.0f;  // buttons: rate to the target, 1/s; wheel: 9 - this; tilt: gain
    float centercon = 0.0f;    // buttons: rate of return to straight, 1/s
    Ref<CarController> m_Car;

    // Shared by every car and kept from one level to the next (the surface effects read them).
    static float v;  // throttle, 0 or 1
    static float b;  // foot brake as Move takes it, 0 or -1
    static float h;  // handbrake, 0 or 1

    Ref<Text> speed;              // speed readout
    Ref<SceneObject> brakelight;  // shown while the brake is held
    bool steeringassist = false;
    std::vector<Ref<SceneObject>> cameras;  // chase cameras, one object each; may be none
    Ref<SceneObject> rearcamera;
    int currentcam = 0;           // index in cameras of the active chase camera
    std::string conmethod;        // "Touch", "Tilt" or "Steering"
    Ref<SteeringWheel> steering;  // set by the spawner; none outside a level

    // ---- run-time state ----
    FrictionCurve fricval;   // rear wheels' sideways curve, captured at start-up
    FrictionCurve fricvalf;  // front wheels' sideways curve, captured at start-up
    bool lcenter = true;     // the left button is not held
    bool rcenter = true;     // the right button is not held
    Vec3 turnangle{0.0f};    // smoothed steering, steering units; y goes to Move, + right
    Vec3 steerangle{0.0f};   // buttons' target, steering units; y only, + right

    float price = 0.0f;  // purchase price, rupees (read by the garage)

    // Button handlers: the first of each pair on press, the second on release.
    void accelrate();
    void notaccelrate();
    void brake();
    void notbrake();
    void hbrake();
    void nothbrake();
    void lturn();
    void lcentr();
    void rturn();
    void rcentr();
    void switchcamera();
    void rearcam();

    // The sideways tilt the "Tilt" method steers by, in g, + tilted right: the accelerometer's
    // plus whatever the keyboard or gamepad adds (DesktopDriveKeys).
    float TiltInput() const;
    float extraTilt = 0.0f;  // g, + right; from the desktop keys and pad

    void Start() override;
    void PhysicsStep() override;

  private:
    // The target and rate of a button press at the current speed; `side` is -1 left, +1 right.
    void Turn(float side);
    void UpdateSpeedReadout();
    float SteeringFromWheel() const;
    void ShowCamera(int index, bool shown);
};

}  // namespace dustrun
