#pragma once
// An on-screen stand-in for a key held down, for the city walk-through on a touch screen: its
// button's onPress calls press() and onRelease release(); while held, the named input axis
// ("Vertical", "Horizontal", "Mouse X", ...) reads `value` on top of the keys and the pointer.
#include <string>

#include "platform/core/component.h"

namespace dustrun {

class HeldAxis : public Component {
  public:
    std::string axis = "Vertical";
    float value = 1.0f;  // axis units added while held; the sign gives the direction

    void press();
    void release();
    bool held() const { return held_; }

    // A button hidden or unloaded while a finger is on it lets go, so that the walker does not
    // keep walking in the next scene.
    void OnStopRunning() override { release(); }
    void OnDestroy() override { release(); }

  private:
    bool held_ = false;
};

}  // namespace dustrun
