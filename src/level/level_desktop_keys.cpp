#include "level/level_desktop_keys.h"

#include "level/levelmanagerscript.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace dustrun {

void LevelDesktopKeys::Update() {
    InputState& in = engine().input();
    in.escapeClaimed = true;
    if (!level) level = Find<levelmanagerscript>();
    if (!level) return;
    const bool key = in.GetKeyDown("escape") || in.GetKeyDown("p") || in.GetKeyDown("padstart");
    // Start during the intro is a shake; after the race the end panel stays.
    if (!key || level->intro || level->raceended) return;
    // Before the race ends the panel is the pause panel, however it was opened.
    if (level->wincanvas->activeInScene())
        level->resume();
    else
        level->pause();
}

}  // namespace dustrun
