#pragma once
// A pop-up window: while its object is active it dims everything drawn before it and takes
// every press outside its own controls, so only the window can be used. Open and Close switch
// the object on and off (buttons bind to them).
#include "platform/core/component.h"

namespace dustrun {

class Popup : public Component {
  public:
    float dim = 0.6f;  // darkness of the backdrop, 0 none .. 1 black

    void Open();
    void Close();
};

}  // namespace dustrun
