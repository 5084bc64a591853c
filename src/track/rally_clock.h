#pragma once
// The rally's time left as minutes and seconds ("1:49"), beside the finish line's own readout in
// hundredths of a minute, which few players read at a glance. It stands still once the run is
// decided, as the readout does.
#include "platform/core/component.h"

namespace dustrun {

class rallyscript;
class Text;

class RallyClock : public Component {
  public:
    Ref<rallyscript> finish;  // designer: the finish line that runs the clock
    Ref<Text> label;          // designer

    void Update() override;

    // "m:ss" for a time left in seconds, whole seconds rounded up (the limit reads "2:00", the
    // last second "0:01"), never below "0:00".
    static void Format(float secondsLeft, char (&out)[16]);

  private:
    int shown_ = -1;  // whole seconds on the label
};

}  // namespace dustrun
