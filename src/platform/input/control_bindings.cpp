/*
 * Keeps a table of four input names per driving action and turns it, with the current InputState,
 * into analogue values and presses. A slot's position decides how its name is checked and read:
 * the first two as keyboard keys, the last two as pad inputs. Bind moves an input rather than
 * copying it, so a name stands in one slot at most, and Load holds a saved table to the same rules
 * before accepting it.
 */
#include "platform/input/control_bindings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/save/save_store.h"

namespace dustrun {
namespace {

// In DriveAction order, because the enum value is the index. The names are also the JSON keys of
// Save and Load, so after renaming one, Load no longer finds the saved entry and that action keeps
// its defaults.
constexpr const char* kActionNames[kDriveActionCount] = {"Throttle",   "Brake",       "Handbrake",
                                                         "Steer left", "Steer right", "Next camera",
                                                         "Rear view",  "Reset",       "Pause"};

// The defaults the README's control table lists. B is left free: in a driving view it is the
// pad's Escape (see PadEscape).
constexpr std::array<std::array<const char*, ControlBindings::kSlots>, kDriveActionCount>
    kDefaults = {{
        {"w", "up", "pad righttrigger", ""},
        {"s", "down", "pad lefttrigger", ""},
        {"space", "", "pad a", ""},
        {"a", "left", "pad leftx-", ""},
        {"d", "right", "pad leftx+", ""},
        {"c", "", "pad x", ""},
        {"v", "", "pad y", ""},
        {"r", "", "pad back", ""},
        {"p", "", "pad start", ""},
    }};

struct PadName {
    const char* name;
    const char* shown;
};
// A pad slot accepts only the exact names listed here.
constexpr PadName kPadNames[] = {
    {"pad a", "Pad A"},
    {"pad b", "Pad B"},
    {"pad x", "Pad X"},
    {"pad y", "Pad Y"},
    {"pad back", "Pad Back"},
    {"pad start", "Pad Start"},
    {"pad leftshoulder", "Pad LB"},
    {"pad rightshoulder", "Pad RB"},
    {"pad leftstick", "Pad L3"},
    {"pad rightstick", "Pad R3"},
    {"pad dpup", "Pad Up"},
    {"pad dpdown", "Pad Down"},
    {"pad dpleft", "Pad Left"},
    {"pad dpright", "Pad Right"},
    {"pad lefttrigger", "Pad LT"},
    {"pad righttrigger", "Pad RT"},
    {"pad leftx-", "Pad stick left"},
    {"pad leftx+", "Pad stick right"},
    {"pad lefty-", "Pad stick up"},
    {"pad lefty+", "Pad stick down"},
    {"pad rightx-", "Pad right stick left"},
    {"pad rightx+", "Pad right stick right"},
    {"pad righty-", "Pad right stick up"},
    {"pad righty+", "Pad right stick down"},
};

const PadName* FindPad(std::string_view input) {
    for (const PadName& p : kPadNames)
        if (input == p.name) return &p;
    return nullptr;
}

// A keyboard name as InputState uses them: short, lower-case letters and digits.
bool IsKeyName(std::string_view input) {
    // Escape and the mouse button cannot be bound. Pad names fail the test below through their
    // space.
    if (input.empty() || input.size() > 16 || input == "escape" || input == "mouse1") return false;
    return std::all_of(input.begin(), input.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Empty fits any slot, since a saved table may hold unused ones; Bind turns empty input away
// itself.
bool Fits(int slot, const std::string& input) {
    if (input.empty()) return true;
    return slot < ControlBindings::kKeySlots ? IsKeyName(input) : FindPad(input) != nullptr;
}

}  // namespace

const char* DriveActionName(DriveAction action) {
    return kActionNames[static_cast<std::size_t>(action)];
}

void ControlBindings::RestoreDefaults() {
    for (std::size_t a = 0; a < slots_.size(); ++a)
        for (std::size_t s = 0; s < kSlots; ++s) slots_[a][s] = kDefaults[a][s];
}

// Goes by spelling alone: "pad leftx-" and "pad righttrigger" are axes, "pad a" is not. A new axis
// name must keep one of these endings, or Value reads it as a button.
bool ControlBindings::IsPadAxis(std::string_view input) {
    return input.starts_with("pad ") &&
           (input.ends_with("-") || input.ends_with("+") || input.ends_with("trigger"));
}

std::optional<DriveAction> ControlBindings::Bind(DriveAction action, int slot,
                                                 const std::string& input, bool* accepted) {
    // Checked before any slot is touched, so a refused input leaves the bindings as they were.
    const bool ok = slot >= 0 && slot < kSlots && !input.empty() && Fits(slot, input);
    if (accepted) *accepted = ok;
    if (!ok) return std::nullopt;
    std::optional<DriveAction> from;
    // Clears the input wherever it stands before writing it. Binding "s" to Throttle's first slot
    // empties Brake's first slot, replaces "w" and returns Brake; a move within one action returns
    // nothing.
    for (std::size_t a = 0; a < slots_.size(); ++a)
        for (std::string& other : slots_[a])
            if (other == input) {
                other.clear();
                if (static_cast<DriveAction>(a) != action) from = static_cast<DriveAction>(a);
            }
    slots_[Index(action)][static_cast<std::size_t>(slot)] = input;
    return from;
}

void ControlBindings::Clear(DriveAction action, int slot) {
    if (slot >= 0 && slot < kSlots) slots_[Index(action)][static_cast<std::size_t>(slot)].clear();
}

// The furthest axis counts, but a held key or button outranks it: a trigger at 0.4 gives 0.4, and
// with "w" down as well the result is 1 and `digital` is true.
float ControlBindings::Value(const InputState& in, DriveAction action, bool* digital) const {
    float value = 0.0f;
    bool byButton = false;
    const auto& slots = slots_[Index(action)];
    for (int s = 0; s < kSlots; ++s) {
        const std::string& input = slots[static_cast<std::size_t>(s)];
        if (input.empty()) continue;
        if (s < kKeySlots) {
            // The keyboard-only query leaves out a key that a pad button is standing in for;
            // otherwise pad A, held as "space", would also work the action bound to Space.
            if (in.GetKeyboardKey(input)) byButton = true;
        } else if (IsPadAxis(input)) {
            value = std::max(value, in.PadAxis(input));
        } else if (in.GetKey(input)) {
            byButton = true;
        }
    }
    if (digital) *digital = byButton;
    return byButton ? 1.0f : value;
}

bool ControlBindings::Held(const InputState& in, DriveAction action) const {
    // An axis has to pass half travel: 0.5 is not held, 0.51 is.
    return Value(in, action) > 0.5f;
}

bool ControlBindings::Pressed(const InputState& in, DriveAction action) const {
    const auto& slots = slots_[Index(action)];
    for (int s = 0; s < kSlots; ++s) {
        const std::string& input = slots[static_cast<std::size_t>(s)];
        if (input.empty()) continue;
        // A pad's half axis is held as a key past half travel, so it presses too.
        if (s < kKeySlots ? in.GetKeyboardKeyDown(input) : in.GetKeyDown(input)) return true;
    }
    return false;
}

bool ControlBindings::Uses(std::string_view input) const {
    for (const auto& slots : slots_)
        for (const std::string& s : slots)
            if (s == input) return true;
    return false;
}

bool ControlBindings::PadEscape(const InputState& in) const {
    return in.GetKeyDown("pad b") && !Uses("pad b");
}

std::string ControlBindings::Describe(const std::string& input) {
    if (input.empty()) return "-";
    if (const PadName* p = FindPad(input)) return p->shown;
    std::string shown = input;
    // toupper is undefined for negative values, hence the unsigned char. The early return for
    // empty input guarantees a first character.
    shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    return shown;
}

ControlBindings ControlBindings::Load(const SaveStore& save) {
    ControlBindings b;
    if (!save.Exists(kSaveKey)) return b;
    std::optional<nlohmann::json> v = save.LoadJson(kSaveKey);
    // One bad entry discards the whole saved table, so a half-read mix is never returned.
    auto damaged = [&](const std::string& why) {
        DebugLog::Write("the saved control bindings are damaged (" + why +
                        "); the default controls apply");
        return ControlBindings();
    };
    if (!v || !v->is_object()) return damaged("not an object");
    // Starts out as the defaults, which the loop overwrites action by action.
    ControlBindings loaded;
    for (int a = 0; a < kDriveActionCount; ++a) {
        const char* name = kActionNames[a];
        auto it = v->find(name);
        if (it == v->end()) continue;  // an action added later keeps its defaults
        if (!it->is_array() || it->size() != kSlots)
            return damaged(std::string(name) + " is not a list of " + std::to_string(kSlots));
        for (int s = 0; s < kSlots; ++s) {
            const nlohmann::json& slot = (*it)[static_cast<std::size_t>(s)];
            // The type is tested first because get<std::string>() throws on a value that is not a
            // string.
            if (!slot.is_string() || !Fits(s, slot.get<std::string>()))
                return damaged(std::string(name) + " holds an input it cannot");
            loaded.slots_[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)] =
                slot.get<std::string>();
        }
    }
    // One input drives one action.
    std::vector<std::string> seen;
    // Runs once the table is complete, so defaults kept for missing actions count too: "p" saved
    // under Throttle with no Pause entry clashes with Pause's default, and the defaults are
    // returned. Empty slots may repeat.
    for (const auto& slots : loaded.slots_)
        for (const std::string& input : slots) {
            if (input.empty()) continue;
            if (std::find(seen.begin(), seen.end(), input) != seen.end())
                return damaged(input + " is bound twice");
            seen.push_back(input);
        }
    return loaded;
}

bool ControlBindings::Save(SaveStore& save) const {
    nlohmann::json out = nlohmann::json::object();
    for (int a = 0; a < kDriveActionCount; ++a) {
        nlohmann::json slots = nlohmann::json::array();
        // Empty slots are written as well, since Load demands exactly kSlots entries and tells
        // keys from pad inputs by position.
        for (const std::string& input : slots_[static_cast<std::size_t>(a)]) slots.push_back(input);
        out[kActionNames[a]] = slots;
    }
    return save.SaveJson(kSaveKey, out);
}

}  // namespace dustrun
