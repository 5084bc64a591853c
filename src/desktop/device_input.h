#pragma once
// Keyboard and gamepad events into the engine's InputState: keys by lower-case name, the left
// stick and triggers as pad axes, and pad buttons as the keys they stand for (A "space"
// handbrake, X "c" camera, Y "v" rear view, B and Back "padback" for the menus, Start
// "padstart"); every button also by its own name ("pad b") for the driving bindings.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

typedef union SDL_Event SDL_Event;

namespace dustrun {

class InputState;

class DeviceInput {
  public:
    DeviceInput();
    ~DeviceInput();
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    // Opens the pads already plugged in.
    void OpenPads();
    // True when the event was a key, pad or focus event (it has been applied).
    bool Handle(const SDL_Event& event, InputState& input);
    // Passes this frame's rumble request on to every pad that can rumble, then clears it.
    void ApplyRumble(InputState& input);
    // Lets go of every key and centres the pad (focus lost).
    void ReleaseAll(InputState& input);

  private:
    void Hold(const std::string& key, bool down, int source, InputState& input);
    void ReleaseSource(int sources, InputState& input);
    void PadAxis(std::uint8_t axis, std::int16_t raw, InputState& input);

    // Each key may be held by the keyboard and by a pad at once; it is up when neither holds it.
    std::map<std::string, int> holders_;  // key -> bit mask of sources
    struct Pads;
    std::unique_ptr<Pads> pads_;
};

// Our name for an SDL key code, or empty for keys the game doesn't use.
std::string KeyName(std::int32_t sdlKeycode);

}  // namespace dustrun
