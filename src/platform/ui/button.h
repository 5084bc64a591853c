#pragma once
// A pressable control. Press and Release bracket a hold (a pedal held down by a finger); Click
// is a completed tap. A pressed button stays pressed until released, and any number of buttons
// may be held at once. A button that is inactive, disabled or not interactable ignores Press and
// Click; Release always ends a hold. It is drawn as the Image on its object (or a plain dark body
// without one), tinted when hovered, held or unusable; a child Text is its caption.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace dustrun {

class Button : public Component {
  public:
    bool interactable = true;
    CallList onClick;
    CallList onPress;
    CallList onRelease;

    void Click();
    void Press();
    void Release();
    bool pressed() const { return pressed_; }
    // Whether a pointer may use it now.
    bool CanInteract() const;

    // A hidden button lets go, so that a held pedal does not stay down behind a closed panel.
    void OnStopRunning() override;

  private:
    void Run(const CallList& calls);
    bool pressed_ = false;
};

}  // namespace dustrun
