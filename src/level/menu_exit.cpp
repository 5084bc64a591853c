/*
 * Leaves for the menu on a button call or key press, raising the loading panel before the load is
 * requested.
 */
#include "level/menu_exit.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "profile/build_index.h"

namespace dustrun {

void MenuExit::exit() {
    loadingcanvas->SetActive(true);
    engine().scenes().Load(buildindex::kMenu);
}

void MenuExit::Update() {
    InputState& in = engine().input();
    // Claimed on every frame, before any key is tested.
    in.escapeClaimed = true;
    if (in.GetKeyDown("escape") || in.bindings.PadEscape(in)) exit();
}

}  // namespace dustrun
