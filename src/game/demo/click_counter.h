#pragma once
// Demo: counts the clicks of a button and shows the count on a label.
#include "platform/core/component.h"

namespace dustrun {

class Text;

class ClickCounter : public Component {
  public:
    Ref<Text> label;
    int clicks = 0;
    void Clicked();
};

}  // namespace dustrun
