#pragma once
// Turns its object slowly about its own vertical axis.
#include "platform/core/component.h"

namespace dustrun {

class AN_SimpleTransform : public Component {
  public:
    float RotateSpeed = 1.0f;  // degrees per second, + turns +z toward +x

    void Update() override;
};

}  // namespace dustrun
