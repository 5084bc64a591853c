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
    if (PausesForAbsence(in)) return;
    // Escape always pauses; P and Start unless the player bound the pause elsewhere; the pad's
    // B as Escape unless it drives something.
    const bool key = in.GetKeyDown("escape") || in.bindings.Pressed(in, DriveAction::Pause) ||
                     in.bindings.PadEscape(in);
    // Start during the intro is a shake; after the race the end panel stays.
    if (!key || level->intro || level->raceended) return;
    // Before the race ends the panel is the pause panel, however it was opened.
    if (level->wincanvas->activeInScene())
        level->resume();
    else
        level->pause();
}

bool LevelDesktopKeys::PausesForAbsence(const InputState& in) {
    // Away during the intro: the pause waits for the race unless the player is back by then.
    if (in.windowAway && !wasAway_) awayPending_ = true;
    if (!in.windowAway) awayPending_ = false;
    wasAway_ = in.windowAway;
    if (in.padUnplugged) padPending_ = true;
    if (level->raceended) awayPending_ = padPending_ = false;
    if (!(awayPending_ || padPending_) || level->intro) return false;
    awayPending_ = padPending_ = false;
    if (level->wincanvas->activeInScene()) return false;  // already paused
    level->pause();
    return true;
}

}  // namespace dustrun
