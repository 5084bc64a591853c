#pragma once
// The level's desktop keys: Escape, P or the pad's Start pause a race or free roam and resume
// it. (Enter and Start end the intro through the shake detector, see levelmanagerscript.) It
// claims Escape, so the window no longer closes on it.
#include "platform/core/component.h"

namespace dustrun {

class levelmanagerscript;

class LevelDesktopKeys : public Component {
  public:
    Ref<levelmanagerscript> level;  // the one on this object when null

    void Update() override;
};

}  // namespace dustrun
