#pragma once
// Pointer presses on toggles, sliders and drop-downs, for a backend that feeds pointer events
// (buttons go through PointerRouter, wheels through SteeringWheelDrags). A toggle or drop-down
// acts when the pointer lifts over what it went down on; a slider follows the pointer from the
// press until it lifts. Controls are held in refs, so a destroyed one is never touched.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_layout.h"

namespace dustrun {

class ControlPointers {
  public:
    using PointerId = long long;

    // True when the press landed on a toggle, slider or drop-down (or an open list) and was
    // taken here.
    bool Down(const std::vector<UiElement>& layout, PointerId id, Vec2 point);
    void Move(PointerId id, Vec2 point);
    // True when the pointer was held here.
    bool Up(const std::vector<UiElement>& layout, PointerId id, Vec2 point);
    bool Holding(PointerId id) const;
    void Forget() { holds_.clear(); }

  private:
    struct Hold {
        PointerId id;
        // The control pressed: one of the three.
        Ref<Slider> slider;
        Ref<Toggle> toggle;
        Ref<Dropdown> dropdown;
        int option = -1;   // list entry pressed, or -1
        ScreenRect track;  // a slider's rectangle when pressed
    };
    std::vector<Hold> holds_;
};

}  // namespace dustrun
