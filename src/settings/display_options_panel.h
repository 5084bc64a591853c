#pragma once
// The window's options in the settings: vsync, the frame cap (30, 60, 120, unlimited) and
// gamepad rumble. A
// change is saved and reaches the window on its next frame. Until a cap is chosen the drop-down
// shows the game's own frame-rate target, which then applies.
#include "platform/core/component.h"

namespace dustrun {

class Dropdown;
class Toggle;

class DisplayOptionsPanel : public Component {
  public:
    // ---- designer ----
    Ref<Toggle> vsync;
    Ref<Dropdown> framecap;  // entries in the order of WindowPreferences::kFrameCaps
    Ref<Toggle> rumble;      // gamepad rumble

    void Start() override { Show(); }
    void Show();
    void setvsync(bool on);
    void setframecap(int index);
    void setrumble(bool on);
};

}  // namespace dustrun
