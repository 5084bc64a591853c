#pragma once
// Scene-wide look: sky, ambient light and distance fog. One per scene; without one the
// defaults below apply.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class RenderSettings : public Component {
  public:
    bool fog = false;
    Vec3 fogColor{0.7f, 0.75f, 0.8f};       // RGB, 0..1
    float fogStart = 50.0f;                 // m from the camera where fog begins
    float fogEnd = 300.0f;                  // m from the camera where fog is total
    Vec3 ambientColor{0.35f, 0.37f, 0.4f};  // light reaching every surface, RGB 0..1
    Vec3 skyColor{0.53f, 0.7f, 0.9f};       // the sky overhead, RGB 0..1
    Vec3 horizonColor{0.82f, 0.86f, 0.9f};  // the sky at the horizon, RGB 0..1
    float sunSize = 1.0f;                   // sun disc size factor, 0 hides it

    void OnStartRunning() override;
    void OnStopRunning() override;
};

}  // namespace dustrun
