/*
 * Turns SDL mouse and finger events into presses, moves and releases for the UI. A press is
 * offered to the steering wheels, then to the controls, and goes to the button router only if
 * neither takes it. A release goes to whichever of them holds that pointer id. The mouse position
 * outlives its event, so hover can be asked for at any time.
 */
#include "desktop/pointer_input.h"

#include <SDL.h>

#include "platform/core/scene.h"
#include "platform/ui/ui_layout.h"

namespace dustrun {

void PointerInput::Down(Scene& scene, PointerRouter::PointerId id, Vec2 p, int width, int height) {
    // Set before any hit test, so a press on empty space counts as well.
    pressed_ = true;
    std::vector<UiElement> layout = LayoutUi(scene, width, height);
    if (wheels_.Down(layout, id, p)) return;
    if (controls_.Down(layout, id, p)) return;
    router_.Down(id, UiElementAt(layout, p));
}

void PointerInput::Up(Scene& scene, PointerRouter::PointerId id, Vec2 p, int width, int height) {
    // The holder is asked before any hit test, so a grab ends even when the pointer is let go far
    // from where it began.
    if (wheels_.Holding(id)) {
        wheels_.Up(id);
        return;
    }
    if (controls_.Holding(id)) {
        controls_.Up(LayoutUi(scene, width, height), id, p);
        return;
    }
    router_.Up(id, UiElementAt(scene, width, height, p));
}

bool PointerInput::Handle(const SDL_Event& e, Scene* scene, int width, int height) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_ = Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            mouseInside_ = true;
            if (scene) {
                wheels_.Move(kMouse, mouse_);
                controls_.Move(kMouse, mouse_);
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            // Stored before the scene check, so hover has the right position once a scene appears.
            mouse_ = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (!scene) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Down(*scene, kMouse, mouse_, width, height);
            else
                Up(*scene, kMouse, mouse_, width, height);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !scene) return true;
            // Finger positions are fractions of the window.
            Vec2 p(e.tfinger.x * static_cast<float>(width),
                   e.tfinger.y * static_cast<float>(height));
            if (e.type == SDL_FINGERDOWN)
                Down(*scene, e.tfinger.fingerId, p, width, height);
            else if (e.type == SDL_FINGERMOTION) {
                // Only wheels and controls follow a drag; the router learns where the pointer is
                // when it lifts.
                wheels_.Move(e.tfinger.fingerId, p);
                controls_.Move(e.tfinger.fingerId, p);
            } else
                Up(*scene, e.tfinger.fingerId, p, width, height);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseInside_ = false;
            // A release that happens in another window may not arrive here, so losing focus lets
            // go in its place.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(scene);
            return false;
        default:
            return false;
    }
}

void PointerInput::ReleaseAll(Scene* scene) {
    if (!scene) {
        Forget();
        return;
    }
    wheels_.ReleaseAll();
    router_.ReleaseAll();
}

Button* PointerInput::Hovered(const std::vector<UiElement>& layout) const {
    return mouseInside_ ? UiElementAt(layout, mouse_) : nullptr;
}

}  // namespace dustrun
