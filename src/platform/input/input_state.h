#pragma once
// Player input as plain data. The desktop backend fills it from keys, mouse, touch and gamepad;
// scenarios fill it directly. Components only read it.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/math.h"
#include "platform/input/control_bindings.h"

namespace dustrun {

// Looks keys up by string_view without making a string: a long name ("pad righttrigger") would
// allocate every frame otherwise.
struct KeyNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using KeySet = std::unordered_set<std::string, KeyNameHash, std::equal_to<>>;

class InputState {
  public:
    // Keys by lower-case name: "w", "a", "up", "left", "space", "escape", "c", "v", "r", ...
    bool GetKey(std::string_view key) const { return held_.find(key) != held_.end(); }
    bool GetKeyDown(std::string_view key) const { return down_.find(key) != down_.end(); }
    void SetKey(std::string_view key, bool held) {
        std::string k(key);
        if (held) {
            if (held_.insert(k).second) down_.insert(k);
        } else {
            held_.erase(k);
            padOnly_.erase(k);
        }
    }
    // A pad button that stands for a key ("space" for A) holds that key without the keyboard:
    // the driving bindings then do not count it as the key.
    void SetPadOnly(std::string_view key, bool padOnly) {
        if (padOnly)
            padOnly_.insert(std::string(key));
        else if (auto it = padOnly_.find(key); it != padOnly_.end())
            padOnly_.erase(it);
    }
    bool GetKeyboardKey(std::string_view key) const {
        return GetKey(key) && padOnly_.find(key) == padOnly_.end();
    }
    bool GetKeyboardKeyDown(std::string_view key) const {
        return GetKeyDown(key) && padOnly_.find(key) == padOnly_.end();
    }
    // The keys that went down this frame (the settings listen for one to bind).
    const KeySet& KeysDown() const { return down_; }
    // A pad's half axis ("pad leftx+", "pad righttrigger"), dead-zoned, 0..1.
    float PadAxis(std::string_view name) const {
        auto it = padAxes_.find(name);
        return it == padAxes_.end() ? 0.0f : it->second;
    }
    void SetPadAxis(std::string_view name, float value) { padAxes_[std::string(name)] = value; }
    void ClearPadAxes() { padAxes_.clear(); }
    // A press the interface has used up (Escape closing a drop-down), so that the scene does not
    // act on it as well.
    void UseKeyDown(std::string_view key) { down_.erase(std::string(key)); }
    // Called once per frame after the frame ran: "down" lasts one frame, pointer motion too.
    void EndFrame() {
        down_.clear();
        padUnplugged = false;
        mouseDeltaX = mouseDeltaY = 0.0f;
    }

    // Named axes: "Horizontal" (D/right minus A/left, the left stick), "Vertical" (W/up minus
    // S/down, the left stick up), each clamped to -1..1, and "Mouse X" / "Mouse Y" (this frame's
    // pointer motion, + right and up). A value held with SetAxis (scenarios) adds to them.
    float GetAxis(std::string_view name) const {
        float held = 0.0f;
        if (auto it = axes_.find(std::string(name)); it != axes_.end()) held = it->second;
        auto keys = [this](const char* plus1, const char* plus2, const char* minus1,
                           const char* minus2) {
            return (GetKey(plus1) || GetKey(plus2) ? 1.0f : 0.0f) -
                   (GetKey(minus1) || GetKey(minus2) ? 1.0f : 0.0f);
        };
        auto clamp1 = [](float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); };
        if (name == "Horizontal") return clamp1(held + padSteer + keys("d", "right", "a", "left"));
        if (name == "Vertical") return clamp1(held + padStickY + keys("w", "up", "s", "down"));
        if (name == "Mouse X") return held + mouseDeltaX;
        if (name == "Mouse Y") return held + mouseDeltaY;
        return held;
    }
    void SetAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }
    // "Jump" is Space or the pad's A (which stands for Space).
    bool GetButtonDown(std::string_view button) const {
        return button == "Jump" && GetKeyDown("space");
    }

    Vec3 acceleration{0.0f, 0.0f, -1.0f};  // device acceleration in g, x right, y up the screen
    float vibrateRequests = 0;             // count of vibration requests since start
    // Set by a scene that gives Escape a meaning of its own (pause, back to the menu); the
    // desktop quits on Escape only when the current scene has not claimed it.
    bool escapeClaimed = false;
    // Mouse and touch events seen so far; the level's touch buttons fade while it stands still.
    long pointerEvents = 0;

    // Gamepad, already dead-zoned: stick -1..1 (+ right), triggers 0..1.
    float padSteer = 0.0f;
    float padThrottle = 0.0f;
    float padBrake = 0.0f;
    float padStickY = 0.0f;  // left stick, -1..1, + up

    float mouseDeltaX = 0.0f;  // pointer motion this frame in axis units, + right
    float mouseDeltaY = 0.0f;  // + up
    // The game asks for the pointer to be locked to the window and hidden (mouse look); the
    // desktop applies it and reports motion through the mouse axes.
    bool pointerLocked = false;

    // The window lost the player: it has no focus or is minimised. A level pauses when this
    // goes true, as its pause button does, and does not resume by itself when it clears.
    bool windowAway = false;
    // For one frame when the last gamepad went away; a level pauses on it too.
    bool padUnplugged = false;
    // Gamepad rumble asked for this frame: the strongest request wins, 0..1, for that long.
    void Rumble(float strength, float seconds) {
        if (strength <= rumbleStrength) return;
        rumbleStrength = strength;
        rumbleSeconds = seconds;
    }
    float rumbleStrength = 0.0f;  // 0..1
    float rumbleSeconds = 0.0f;   // s
    bool rumbleOn = true;         // the player's switch in the settings
    // The player's keys and pad inputs for driving (the defaults until a level loads the
    // profile's).
    ControlBindings bindings;

  private:
    KeySet held_;
    KeySet down_;
    std::unordered_map<std::string, float> axes_;
    KeySet padOnly_;
    std::unordered_map<std::string, float, KeyNameHash, std::equal_to<>> padAxes_;
};

}  // namespace dustrun
