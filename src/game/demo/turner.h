#pragma once
// Turns its object about the world's vertical axis at a steady rate.
#include "platform/core/component.h"

namespace dustrun {

class Turner : public Component {
  public:
    float degreesPerSecond = 45.0f;  // yaw rate, + turns right
    void Update() override;
};

}  // namespace dustrun
