#pragma once
// The drift map's way back to the menu: a button calls `exit`, and on a desktop Escape (or the
// pad's B) does the same (so Escape no longer closes the window there).
#include "platform/core/component.h"

namespace dustrun {

class SceneObject;

class MenuExit : public Component {
  public:
    Ref<SceneObject> loadingcanvas;  // designer: shown while the menu loads

    void exit();
    void Update() override;
};

}  // namespace dustrun
