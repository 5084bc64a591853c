#pragma once
// A filled panel covering its rectangle. On a button's object it is the button's body.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class Image : public Component {
  public:
    Vec3 color{1.0f};           // RGB, 0..1
    float alpha = 1.0f;         // 0 transparent .. 1 opaque
    bool blocksPointer = true;  // stops presses from reaching buttons beneath it
};

}  // namespace dustrun
