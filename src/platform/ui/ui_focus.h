#pragma once
// Keyboard and gamepad focus over the controls of canvases with keyboardNavigation: the arrow
// keys (or the pad's d-pad) move the focus to the nearest control in that direction, Tab to the
// next one; Return or Space (the pad's A) presses the focused button, flips a toggle, opens a
// drop-down (then Up/Down pick an entry and Return takes it, Escape or the pad's B closes it);
// Left and Right move a focused slider. While a pop-up is open only its controls take the focus.
// The focus is shown once a key has been used and hidden again by a pointer press; while it is
// shown, a view that opens (a panel, a pop-up, the next scene) puts it on its first control.
#include <vector>

#include "platform/core/ref.h"
#include "platform/ui/ui_layout.h"

namespace dustrun {

class InputState;
class SceneObject;

class UiFocus {
  public:
    // Uses up the Escape that closes a drop-down, so that the scene does not act on it too.
    void Update(const std::vector<UiElement>& layout, InputState& input);
    void PointerUsed() { visible_ = false; }
    // A new scene: its first control takes the focus; a player on keys stays on keys.
    void Forget() {
        focused_ = nullptr;
        option_ = -1;
    }

    SceneObject* focused() const { return focused_; }
    // The highlighted entry of the focused drop-down's open list, or -1.
    int option() const { return option_; }
    bool visible() const { return visible_ && focused_; }

  private:
    Ref<SceneObject> focused_;  // reads null once the control is destroyed
    int option_ = -1;
    bool visible_ = false;  // keys are in use: shown wherever the focus is
};

// The controls that may take the focus now, in layout order (for tests and drawing).
std::vector<const UiElement*> FocusCandidates(const std::vector<UiElement>& layout);
// Where the focus starts among `list`: the control marked FirstFocus, else the first; null when
// the list is empty.
const UiElement* StartOf(const std::vector<const UiElement*>& list);

}  // namespace dustrun
