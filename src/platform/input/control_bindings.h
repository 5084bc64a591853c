#pragma once
// Which keys and gamepad inputs drive the car: every driving action has two keyboard slots and
// two pad slots, each holding one input name or nothing. Keyboard names are the InputState key
// names ("w", "up", "space"); pad names start with "pad " and are buttons ("pad a", "pad start",
// "pad dpup") or half axes ("pad righttrigger", "pad leftx-", "pad lefty+"). Saved in the
// profile as JSON under its own key; a damaged value reads as the defaults.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dustrun {

class InputState;
class SaveStore;

namespace inputkey {
// The settings' switch of gamepad rumble (true or missing: on).
inline constexpr std::string_view kPadRumble = "padrumble";
}  // namespace inputkey

enum class DriveAction {
    Throttle,
    Brake,
    Handbrake,
    SteerLeft,
    SteerRight,
    Camera,
    RearView,
    Reset,
    Pause,
    Count
};
inline constexpr int kDriveActionCount = static_cast<int>(DriveAction::Count);

// "Throttle", "Brake", ..., as the settings show them.
const char* DriveActionName(DriveAction action);

class ControlBindings {
  public:
    static constexpr int kKeySlots = 2;
    static constexpr int kPadSlots = 2;
    static constexpr int kSlots = kKeySlots + kPadSlots;  // per action: keys first, then pad
    static constexpr std::string_view kSaveKey = "controlbindings";

    ControlBindings() { RestoreDefaults(); }
    void RestoreDefaults();

    const std::string& Slot(DriveAction action, int slot) const {
        return slots_[Index(action)][static_cast<std::size_t>(slot)];
    }
    // Puts `input` in the slot. An input already bound elsewhere is taken from there (a key
    // drives one action only); returns the action it was taken from, if any. An input of the
    // wrong kind for the slot (a pad input in a key slot) is refused: false in `accepted`.
    std::optional<DriveAction> Bind(DriveAction action, int slot, const std::string& input,
                                    bool* accepted = nullptr);
    void Clear(DriveAction action, int slot);

    // How far the action is held, 0..1: 1 for a bound key or pad button that is down, a bound
    // half axis's travel. `digital` gets whether a key or button (not an axis) holds it.
    float Value(const InputState& in, DriveAction action, bool* digital = nullptr) const;
    bool Held(const InputState& in, DriveAction action) const;
    // A bound key or pad button went down this frame.
    bool Pressed(const InputState& in, DriveAction action) const;
    // Some action has `input` in one of its slots.
    bool Uses(std::string_view input) const;
    // The pad's B went down this frame and no driving action is bound to it: in a driving view
    // it then does what Escape does there (a profile that bound B, as earlier defaults did,
    // keeps B for that action alone).
    bool PadEscape(const InputState& in) const;

    // "W", "Up", "Space", "Pad A", "Pad RT", "Pad stick left", or "-" for an empty slot.
    static std::string Describe(const std::string& input);
    static bool IsPadInput(std::string_view input) { return input.starts_with("pad "); }
    static bool IsPadAxis(std::string_view input);

    static ControlBindings Load(const SaveStore& save);
    bool Save(SaveStore& save) const;

    bool operator==(const ControlBindings&) const = default;

  private:
    static std::size_t Index(DriveAction a) { return static_cast<std::size_t>(a); }
    std::array<std::array<std::string, kSlots>, kDriveActionCount> slots_;
};

}  // namespace dustrun
