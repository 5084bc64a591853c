#pragma once
// Player input as plain data. The desktop backend fills it from keys, mouse, touch and gamepad;
// scenarios fill it directly. Components only read it.
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/core/math.h"

namespace dustrun {

class InputState {
  public:
    // Keys by lower-case name: "w", "a", "up", "left", "space", "escape", "c", "v", "r", ...
    bool GetKey(std::string_view key) const { return held_.count(std::string(key)) > 0; }
    bool GetKeyDown(std::string_view key) const { return down_.count(std::string(key)) > 0; }
    void SetKey(std::string_view key, bool held) {
        std::string k(key);
        if (held) {
            if (held_.insert(k).second) down_.insert(k);
        } else {
            held_.erase(k);
        }
    }
    // Called once per frame after the frame ran: "down" lasts one frame.
    void EndFrame() { down_.clear(); }

    Vec3 acceleration{0.0f, 0.0f, -1.0f};  // device acceleration in g, x right, y up the screen
    float vibrateRequests = 0;             // count of vibration requests since start

    // Gamepad, already dead-zoned: stick -1..1 (+ right), triggers 0..1.
    float padSteer = 0.0f;
    float padThrottle = 0.0f;
    float padBrake = 0.0f;

  private:
    std::unordered_set<std::string> held_;
    std::unordered_set<std::string> down_;
};

}  // namespace dustrun
