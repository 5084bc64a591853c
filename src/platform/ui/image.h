#pragma once
// A filled panel covering its rectangle, or a sprite drawn in it. On a button's object it is the
// button's body. Sprites are the game's own drawn icons, by name (the desktop draws them):
// "steering", "touch", "tilt", "coin", "car", "trophy", "gear", "engine", "brakes", "tyre",
// "flag", "play", "video", "gift", "cart", "settings", "music", "store", "close", "left",
// "right"; an unknown name draws the plain panel.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class Image : public Component {
  public:
    Vec3 color{1.0f};           // RGB, 0..1
    float alpha = 1.0f;         // 0 transparent .. 1 opaque
    bool blocksPointer = true;  // stops presses from reaching buttons beneath it
    std::string sprite;         // icon name, empty for a plain panel
    float rounding = 0.0f;      // corner radius, reference pixels
};

}  // namespace dustrun
