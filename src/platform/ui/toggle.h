#pragma once
// An on/off switch. Setting a new value calls onValueChanged with it; setting the same value
// calls nothing. A click (pointer, or Return and the pad's A on a focused switch) flips it. A
// child Text is its caption, drawn left of the switch.
#include "platform/core/component.h"
#include "platform/ui/value_call.h"

namespace dustrun {

class Toggle : public Component {
  public:
    bool isOn = false;
    bool interactable = true;
    ValueCallList onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    void Click();
    bool CanInteract() const { return interactable && running(); }
};

}  // namespace dustrun
