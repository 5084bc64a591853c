/*
 * Clones the first car template once, at Start, and points the clone's tracker at the circuit; an
 * empty list or unset first entry spawns nothing.
 */
#include "ai/aispawner.h"

#include "ai/waypoint_progress_tracker.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace dustrun {

void aispawner::Start() {
    if (aicars.empty() || !aicars[0]) {
        DebugLog::Write("aispawner " + object().name + " has no car template");
        return;
    }
    SceneObject* car = scene().Clone(*aicars[0], transform().position(), transform().rotation());
    // Wired now, before the tracker's own Start.
    aiscript_ = car->FindInChildren<WaypointProgressTracker>(true);
    // A car without a tracker stays in the scene, and aiscript() is then null.
    if (aiscript_)
        aiscript_->cercuittofollow = circuit;
    else
        DebugLog::Write("aispawner " + object().name + ": the car has no WaypointProgressTracker");
}

}  // namespace dustrun
