#include "citygen/city_view_switch.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace dustrun {

void CityViewSwitch::Update() {
    InputState& input = engine().input();
    input.escapeClaimed = true;  // Escape belongs to this scene, not to quitting the game
    if (input.GetKeyDown("tab")) Switch();
    // The pad's B is its Escape here (the city drives nothing, so no binding can claim it).
    if (input.GetKeyDown("escape") || input.GetKeyDown("pad b")) {
        if (input.pointerLocked) {
            input.pointerLocked = false;
        } else {
            ToMenu();
        }
    }
    // A click back into the window takes the pointer again.
    if (!input.pointerLocked && input.GetKeyDown("mouse1")) input.pointerLocked = true;
}

void CityViewSwitch::ToMenu() {
    // The walker holds the pointer; the menu needs it back (Escape frees it first, a tap on the
    // menu button does not).
    engine().input().pointerLocked = false;
    engine().scenes().Load(menuScene);
}

void CityViewSwitch::Switch() {
    const bool toFlyer = walker->active();
    SceneObject& from = toFlyer ? *walker : *flyer;
    SceneObject& to = toFlyer ? *flyer : *walker;
    Vec3 at = from.transform().position();
    at.y += toFlyer ? 25.0f : 0.0f;
    if (!toFlyer) at.y = 1.2f;  // back on the ground
    to.transform().SetPositionAndRotation(at, from.transform().rotation());
    from.SetActive(false);
    to.SetActive(true);
    engine().input().pointerLocked = true;
}

}  // namespace dustrun
