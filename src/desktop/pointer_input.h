#pragma once
// Mouse and touch events into the UI: a press on a steering wheel grabs it, any other press goes
// to the buttons through a PointerRouter. The mouse is one pointer, each finger another; SDL's
// mouse events made up from touches (and the reverse) are skipped so nothing is pressed twice.
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/control_pointers.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/steering_wheel.h"

typedef union SDL_Event SDL_Event;

namespace dustrun {

class Button;
class Scene;
struct UiElement;

class PointerInput {
  public:
    // True when the event was a pointer event (it has been applied). Coordinates are laid out
    // against a window of width x height.
    bool Handle(const SDL_Event& event, Scene* scene, int width, int height);
    // The scene changed: what was held is gone.
    void Forget() {
        router_.Forget();
        wheels_.Forget();
        controls_.Forget();
    }
    // A press went down this frame (so the keyboard focus hides).
    bool TakePressed() {
        bool p = pressed_;
        pressed_ = false;
        return p;
    }
    Vec2 mouse() const { return mouseInside_ ? mouse_ : Vec2(-1.0f); }
    void ReleaseAll(Scene* scene);

    // The button under the mouse, for hover tints; null when none or when the mouse is away.
    Button* Hovered(const std::vector<UiElement>& layout) const;

  private:
    static constexpr PointerRouter::PointerId kMouse = -1;
    void Down(Scene& scene, PointerRouter::PointerId id, Vec2 p, int width, int height);
    void Up(Scene& scene, PointerRouter::PointerId id, Vec2 p, int width, int height);

    PointerRouter router_;
    SteeringWheelDrags wheels_;
    ControlPointers controls_;
    bool pressed_ = false;
    Vec2 mouse_{-1.0f};
    bool mouseInside_ = false;
};

}  // namespace dustrun
