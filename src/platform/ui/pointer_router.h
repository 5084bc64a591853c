#pragma once
// Turns pointer presses (the mouse, each finger) into button presses, releases and clicks:
// going down on a button presses it; lifting releases it, and clicks it when the pointer is
// still over it. Dragging off keeps the hold, so a finger that slides off a pedal keeps the
// pedal down until it lifts. A button held by two pointers is released when the last one lifts.
// Buttons are held in refs, so one destroyed (or freed with its scene) under a pointer is never
// touched.
#include <cstdint>
#include <vector>

#include "platform/core/ref.h"

namespace dustrun {

class Button;

class PointerRouter {
  public:
    using PointerId = std::int64_t;

    // `target` is what the pointer went down on (see UiElementAt), or null.
    void Down(PointerId id, Button* target);
    // `under` is the button under the pointer where it lifted, or null.
    void Up(PointerId id, Button* under);
    // Lets go of everything the pointers hold (focus lost).
    void ReleaseAll();
    // The scene whose buttons are held is gone: forget them without touching them.
    void Forget() { holds_.clear(); }

    bool Holding(PointerId id) const;

  private:
    struct Hold {
        PointerId id;
        Ref<Button> button;
    };
    void Drop(std::size_t index, Button* under);

    std::vector<Hold> holds_;
};

}  // namespace dustrun
