/*
 * Fills the window and rumble controls from the current state and applies each change twice: to
 * the live engine, so it takes effect, and to the save store, so it lasts. Show sets the controls
 * without notifying, so filling them is not taken for a change by the player.
 */
#include "settings/display_options_panel.h"

#include <iterator>

#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/toggle.h"

namespace dustrun {
namespace {

constexpr int kCapCount = static_cast<int>(std::size(WindowPreferences::kFrameCaps));

int CapIndex(int cap) {
    for (int i = 0; i < kCapCount; ++i)
        if (WindowPreferences::kFrameCaps[i] == cap) return i;
    return -1;
}

}  // namespace

void DisplayOptionsPanel::Show() {
    const WindowPreferences& w = engine().graphics().window;
    vsync->SetIsOnWithoutNotify(w.vsync);
    // A negative cap means none is chosen, so the engine's target is looked up instead. A rate not
    // in the list, say 75, shows the entry for 60.
    int index = CapIndex(w.frameCap >= 0 ? w.frameCap : engine().targetFrameRate);
    if (index < 0) index = CapIndex(60);
    framecap->SetValueWithoutNotify(index);
    const SaveStore& save = engine().save();
    // With no saved value, rumble shows as on.
    rumble->SetIsOnWithoutNotify(!save.Exists(inputkey::kPadRumble) ||
                                 save.LoadBool(inputkey::kPadRumble));
}

void DisplayOptionsPanel::setrumble(bool on) {
    engine().input().rumbleOn = on;
    engine().save().SaveBool(inputkey::kPadRumble, on);
}

void DisplayOptionsPanel::setvsync(bool on) {
    engine().graphics().window.vsync = on;
    engine().save().SaveBool(windowkey::kVsync, on);
}

void DisplayOptionsPanel::setframecap(int index) {
    if (index < 0 || index >= kCapCount) return;
    const int cap = WindowPreferences::kFrameCaps[index];
    engine().graphics().window.frameCap = cap;
    engine().save().SaveInt(windowkey::kFrameCap, cap);
}

}  // namespace dustrun
