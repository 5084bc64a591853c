#pragma once
// Flies a camera rig through the city where the camera looks, without physics; left Shift runs.
#include "platform/core/component.h"

namespace dustrun {

class AN_Viewer : public Component {
  public:
    // ---- designer settings ----
    float Walk = 1.0f;     // m/s at full input
    float Run = 5.0f;      // m/s with left Shift held
    int Sensitivity = 60;  // degrees of turn per unit of mouse input per second
    bool HideCursor = false;

    // ---- run-time state ----
    Vec3 Move{0.0f};  // this frame's displacement, m
    Transform* Cam = nullptr;
    float xmouse = 0.0f;
    float ymouse = 0.0f;
    float yRotation = 0.0f;  // camera tilt, degrees, -85..60
    float Speed = 0.0f;      // m/s chosen this frame

    void Start() override;
    void Update() override;
};

}  // namespace dustrun
