#pragma once
// A directional light, such as the sun. It shines along its object's forward.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class Light : public Component {
  public:
    Vec3 color{1.0f};        // RGB, 0..1
    float intensity = 1.0f;  // multiplies the colour

    // World direction the light travels in (unit).
    Vec3 direction() const;

    void OnStartRunning() override;
    void OnStopRunning() override;
};

}  // namespace dustrun
