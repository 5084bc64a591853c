#pragma once
// The city scene's own keys: Tab switches between the walker and the flying rig; Escape frees
// the pointer, and a second Escape (with the pointer free) or the on-screen menu button goes back
// to the menu.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace dustrun {

class CityViewSwitch : public Component {
  public:
    Ref<SceneObject> walker;  // active at start
    Ref<SceneObject> flyer;   // inactive at start
    int menuScene = 0;        // build index Escape returns to

    void Update() override;
    // Walker to flyer and back, each placed where the other stood.
    void Switch();
    // Back to the menu (the second Escape, or the on-screen menu button).
    void ToMenu();
};

}  // namespace dustrun
