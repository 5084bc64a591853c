/*
 * Shows the control slots as captions and rebinds one slot at a time. listen marks a slot, Update
 * waits for input and polls Capture, and a successful bind ends in Keep, which saves the bindings,
 * hands them to the live input and redraws. listening_ ties these together: it holds the slot that
 * waits, or -1 when idle.
 */
#include "settings/control_bindings_panel.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"

namespace dustrun {
namespace {

constexpr int kSlots = ControlBindings::kSlots;

// A slot number counts through all actions. With two key and two pad slots per action, slot 6 is
// action 1, slot 2, its first pad slot.
DriveAction ActionOf(int slot) { return static_cast<DriveAction>(slot / kSlots); }
int SlotOf(int slot) { return slot % kSlots; }
bool IsPadSlot(int slot) { return SlotOf(slot) >= ControlBindings::kKeySlots; }

}  // namespace

void ControlBindingsPanel::Start() {
    bindings_ = ControlBindings::Load(engine().save());
    Show();
}

void ControlBindingsPanel::Show() {
    // Bounded by both the caption list and the number of slots, so a short list is filled as far
    // as it goes.
    for (int i = 0; i < static_cast<int>(slots.size()) && i < kDriveActionCount * kSlots; ++i) {
        Text* caption = slots[static_cast<std::size_t>(i)].get();
        if (!caption) continue;
        caption->text = i == listening_
                            ? std::string(IsPadSlot(i) ? "Press a button" : "Press a key")
                            : ControlBindings::Describe(bindings_.Slot(ActionOf(i), SlotOf(i)));
    }
}

void ControlBindingsPanel::listen(int slot) {
    if (slot < 0 || slot >= kDriveActionCount * kSlots) return;
    // Pressed again by Return or Space while it listens: that key is the one to bind.
    if (slot == listening_ && listenFrames_ > 0) {
        Capture();
        return;
    }
    // Choosing a different slot while one listens just moves the wait; the earlier slot keeps its
    // binding and Show restores its caption.
    listening_ = slot;
    listenFrames_ = 0;
    listenStarted_ = scene().time().realtimeSinceStartup;
    message->text = std::string(DriveActionName(ActionOf(slot))) + ": press " +
                    (IsPadSlot(slot) ? "a pad button, trigger or stick" : "a key") +
                    " (Escape keeps it as it is)";
    Show();
}

void ControlBindingsPanel::Update() {
    if (listening_ < 0) return;
    // The first Update only counts the frame. From then on listenFrames_ is above 0, which also
    // lets listen treat a repeated press as input.
    if (listenFrames_++ == 0) return;
    if (scene().time().realtimeSinceStartup - listenStarted_ > listenSeconds) {
        StopListening("Nothing pressed: kept as it was");
        return;
    }
    Capture();
}

void ControlBindingsPanel::Capture() {
    const InputState& in = engine().input();
    // Tested before the loop, so Escape cancels even when another key went down in the same frame.
    if (in.GetKeyDown("escape")) {
        StopListening("Kept as it was");
        return;
    }
    const bool pad = IsPadSlot(listening_);
    for (const std::string& key : in.KeysDown()) {
        if (ControlBindings::IsPadInput(key) != pad) continue;
        if (!pad && !in.GetKeyboardKeyDown(key)) continue;  // a pad's stand-in for a key
        bool accepted = false;
        const DriveAction action = ActionOf(listening_);
        std::optional<DriveAction> from =
            bindings_.Bind(action, SlotOf(listening_), key, &accepted);
        if (!accepted) continue;  // a key that cannot drive (the mouse button)
        std::string said = ControlBindings::Describe(key) + " is " + DriveActionName(action);
        if (from)
            said += " now, no longer " + std::string(DriveActionName(*from)) +
                    ": give that one another";
        // Cleared before Keep, whose Show would otherwise still print the prompt in this slot.
        listening_ = -1;
        message->text = said;
        Keep();
        return;
    }
}

void ControlBindingsPanel::StopListening(const char* why) {
    // OnStopRunning comes here whether or not a slot listens; returning early leaves the current
    // message in place.
    if (listening_ < 0) return;
    listening_ = -1;
    if (message) message->text = why;
    Show();
}

void ControlBindingsPanel::restoredefaults() {
    listening_ = -1;
    bindings_.RestoreDefaults();
    message->text = "The default controls are back";
    Keep();
}

void ControlBindingsPanel::Keep() {
    bindings_.Save(engine().save());
    engine().input().bindings = bindings_;
    Show();
}

}  // namespace dustrun
