/*
 * Turns SDL keyboard, mouse and gamepad events into the named keys and analogue values of an
 * InputState. Handle takes one event at a time; keys, buttons and pad axes pushed far enough all
 * meet in Hold, which records in holders_ the sources pressing each name. ReleaseSource walks that
 * same record to let go when the last pad is unplugged or the window loses focus. Rumble runs the
 * other way: ApplyRumble takes the request left in the InputState and plays it on the open pads.
 */
#include "desktop/device_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/input_state.h"

namespace dustrun {

// Keyed by instance id, which stays with a pad while it is connected; a device index can shift as
// others come and go. Each entry owns one SDL open reference.
struct DeviceInput::Pads {
    std::map<SDL_JoystickID, SDL_GameController*> open;
};

namespace {

// Sources are bits, so one key can have both. The left mouse button counts as kKeyboard, and all
// pads share kPad.
constexpr int kKeyboard = 1;
constexpr int kPad = 2;
constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerDeadZone = 0.05f;
constexpr float kMouseAxisPerPixel = 0.1f;  // "Mouse X" / "Mouse Y" units per pixel of motion

// Raw axis to -1..1 (0..1 for triggers) with the dead zone cut out and the rest stretched.
float DeadZoned(Sint16 raw, float deadZone) {
    // The Sint16 range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    float magnitude = std::fabs(v);
    if (magnitude <= deadZone) return 0.0f;
    // Output starts from 0 at the dead zone's edge instead of jumping. A stick at 0.5 with a 0.15
    // dead zone gives 0.35 / 0.85, about 0.41.
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), v);
}

// Gives a button the key name it shares with the keyboard where there is one, so A and the space
// bar press the same key. Null means no such name; Handle still holds the button under its "pad "
// name.
const char* PadButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "space";
        case SDL_CONTROLLER_BUTTON_X:
            return "c";
        case SDL_CONTROLLER_BUTTON_Y:
            return "v";
        case SDL_CONTROLLER_BUTTON_START:
            return "padstart";
        // The d-pad moves the menus' focus.
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        default:
            return nullptr;
    }
}

}  // namespace

// SDL's codes for letters and digits are their ASCII values, so the cast yields the name directly.
// Keys not listed give an empty name, which Hold ignores.
std::string KeyName(std::int32_t key) {
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return std::string(1, static_cast<char>(key));
    switch (key) {
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
            return "return";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return "shift";
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return "ctrl";
        default:
            return {};
    }
}

DeviceInput::DeviceInput() : pads_(std::make_unique<Pads>()) {}

// Defined here because destroying pads_ needs the complete Pads type.
DeviceInput::~DeviceInput() {
    for (auto& [id, pad] : pads_->open) SDL_GameControllerClose(pad);
}

// SDL opens by device index, but the map needs the instance id, read from the opened pad.
// Joysticks that SDL has no controller mapping for are skipped.
void DeviceInput::OpenPads() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerOpen(i))
                pads_->open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

void DeviceInput::Hold(const std::string& key, bool down, int source, InputState& input) {
    if (key.empty()) return;
    // A name seen for the first time starts at 0, held by nobody. With space down on both keyboard
    // and pad the mask is 3; releasing the pad leaves 1, so the key stays down and is no longer
    // pad-only.
    int& mask = holders_[key];
    mask = down ? (mask | source) : (mask & ~source);
    input.SetKey(key, mask != 0);
    if (mask != 0) input.SetPadOnly(key, mask == kPad);
}

void DeviceInput::PadAxis(std::uint8_t axis, std::int16_t raw, InputState& input) {
    const char* name =
        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
    if (!name) return;
    const bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    const float v = DeadZoned(raw, trigger ? kTriggerDeadZone : kStickDeadZone);
    // Travel here is after the dead zone: a stick passes 0.5 at about 0.575 of its raw range, a
    // trigger at 0.525.
    auto half = [&](const std::string& key, float travel) {
        input.SetPadAxis(key, travel);
        // Past half travel a half axis is also held as a key, so it can press an action.
        Hold(key, travel > 0.5f, kPad, input);
    };
    const std::string base = std::string("pad ") + name;
    if (trigger) {
        half(base, std::max(v, 0.0f));
    } else {
        // Both halves are written on every event, so a stick flicked from left to right releases
        // the "-" key as it presses the "+" one.
        half(base + "-", std::max(-v, 0.0f));
        half(base + "+", std::max(v, 0.0f));
    }
}

// True means the event is used up; false leaves it for other handlers, even when it changed the
// input here.
bool DeviceInput::Handle(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat changes nothing about what is held, but is still used up.
            if (e.key.repeat) return true;
            Hold(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN, kKeyboard, input);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also announces the pads that OpenPads found; a second open only adds a
            // reference, given back at once.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                auto id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (!pads_->open.emplace(id, pad).second) SDL_GameControllerClose(pad);
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id, matching the map's keys; in the added event above it
            // is a device index.
            if (auto it = pads_->open.find(e.cdevice.which); it != pads_->open.end()) {
                SDL_GameControllerClose(it->second);
                pads_->open.erase(it);
                if (pads_->open.empty()) {
                    ReleaseSource(kPad, input);  // an unplugged pad must not keep the throttle
                    input.padUnplugged = true;   // and a race pauses
                }
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            PadAxis(e.caxis.axis, e.caxis.value, input);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    input.padSteer = DeadZoned(e.caxis.value, kStickDeadZone);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's stick Y grows downwards; negated, up is positive.
                    input.padStickY = -DeadZoned(e.caxis.value, kStickDeadZone);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    input.padThrottle = DeadZoned(e.caxis.value, kTriggerDeadZone);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    input.padBrake = DeadZoned(e.caxis.value, kTriggerDeadZone);
                    break;
                default:
                    break;
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* key = PadButtonKey(e.cbutton.button))
                Hold(key, e.type == SDL_CONTROLLERBUTTONDOWN, kPad, input);
            // B and Back are the menus' "back"; in a car B is the pad's Escape and Back resets
            // (both through their own names below, so a remapped reset leaves them).
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                Hold("padback", e.type == SDL_CONTROLLERBUTTONDOWN, kPad, input);
            // The button by its own name too, for the driving bindings.
            if (const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                Hold(std::string("pad ") + name, e.type == SDL_CONTROLLERBUTTONDOWN, kPad, input);
            return true;
        case SDL_MOUSEMOTION:
            // Locked pointer: motion feeds the mouse axes (the UI still sees the event).
            if (input.pointerLocked) {
                // Adds up, since several motion events can arrive between reads: 30 pixels to the
                // right add 3.0. Y is subtracted so that moving up is positive.
                input.mouseDeltaX += static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel;
                input.mouseDeltaY -= static_cast<float>(e.motion.yrel) * kMouseAxisPerPixel;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                Hold("mouse1", e.type == SDL_MOUSEBUTTONDOWN, kKeyboard, input);
            return false;  // the pointer router wants clicks too
        case SDL_WINDOWEVENT:
            // Key releases made while another window has the focus don't arrive here, so held keys
            // would otherwise stick.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(input);
            return false;  // others want window events too
        default:
            return false;
    }
}

void DeviceInput::ReleaseSource(int sources, InputState& input) {
    for (auto& [key, mask] : holders_)
        if (mask & sources) {
            mask &= ~sources;
            // A key that another source still holds stays down.
            if (!mask) input.SetKey(key, false);
        }
    // The analogue values are not in holders_, so they are zeroed separately.
    if (sources & kPad) {
        input.padSteer = input.padThrottle = input.padBrake = input.padStickY = 0.0f;
        input.ClearPadAxes();
    }
}

void DeviceInput::ApplyRumble(InputState& input) {
    // The clamp also keeps the products below within Uint16. Strength 0.5 for 0.25 s becomes 32767
    // low, 19660 high and 250 ms.
    const float strength = std::clamp(input.rumbleStrength, 0.0f, 1.0f);
    if (strength > 0.0f && input.rumbleOn) {
        // The heavy motor takes the strength, the light one a share of it.
        const auto low = static_cast<Uint16>(strength * 65535.0f);
        const auto high = static_cast<Uint16>(strength * 0.6f * 65535.0f);
        const auto ms = static_cast<Uint32>(std::max(input.rumbleSeconds, 0.0f) * 1000.0f);
        for (auto& [id, pad] : pads_->open) SDL_GameControllerRumble(pad, low, high, ms);
    }
    // Each request is played once, and dropped even when rumble is off, so it can't fire later
    // when rumble is turned on. Pads already rumbling run out their own time.
    input.rumbleStrength = 0.0f;
    input.rumbleSeconds = 0.0f;
}

void DeviceInput::ReleaseAll(InputState& input) { ReleaseSource(kKeyboard | kPad, input); }

}  // namespace dustrun
