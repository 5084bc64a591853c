#pragma once
// The level's desktop keys: Escape, or the pause binding (P, the pad's Start), pause a race or
// free roam and resume it. (Enter and Start end the intro through the shake detector, see
// levelmanagerscript.) It claims Escape, so the window no longer closes on it. A window that loses
// focus or is minimised, and a gamepad unplugged, pause the same way; nothing resumes by itself.
#include "platform/core/component.h"

namespace dustrun {

class InputState;
class levelmanagerscript;

class LevelDesktopKeys : public Component {
  public:
    Ref<levelmanagerscript> level;  // the one on this object when null

    void Update() override;

  private:
    bool PausesForAbsence(const InputState& in);
    bool wasAway_ = false;
    bool awayPending_ = false;
    bool padPending_ = false;
};

}  // namespace dustrun
