#pragma once
// Marks a designer puts on controls for keyboard and gamepad players. FirstFocus: the control
// the focus starts on when its view opens (else the view's first control in layout order).
// BackButton: the button that Escape or the pad's B presses to close its panel or go back a
// view. Neither has fields; each is found on the control's own object.
#include "platform/core/component.h"

namespace dustrun {

class FirstFocus : public Component {};

class BackButton : public Component {};

}  // namespace dustrun
