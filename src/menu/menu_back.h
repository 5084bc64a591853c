#pragma once
// Escape and the pad's B in the menu, as a desktop game answers them: close the open drop-down
// list, else press the back button of the topmost view or panel (the one marked BackButton), and
// at the top view ask "Quit Dustrun?" rather than quit at once. It claims Escape, so the window
// no longer closes on it; the question's "Yes" calls `quit`.
#include "platform/core/component.h"

namespace dustrun {

class SceneObject;

class MenuBack : public Component {
  public:
    Ref<SceneObject> quitquestion;  // designer: the "Quit Dustrun?" pop-up

    void Update() override;
    // One step back (what Escape does).
    void back();
    // Ends the program after this frame.
    void quit();
};

}  // namespace dustrun
