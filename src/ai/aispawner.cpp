#include "ai/aispawner.h"

#include "ai/waypoint_progress_tracker.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace dustrun {

void aispawner::Start() {
    if (aicars.empty() || !aicars[0]) {
        DebugLog::Write("aispawner " + gameObject().name + " has no car template");
        return;
    }
    SceneObject* car =
        scene().Instantiate(*aicars[0], transform().position(), transform().rotation());
    // Wired now, before the tracker's own Start.
    aiscript_ = car->GetComponentInChildren<WaypointProgressTracker>(true);
    if (aiscript_)
        aiscript_->cercuittofollow = circuit;
    else
        DebugLog::Write("aispawner " + gameObject().name +
                        ": the car has no WaypointProgressTracker");
}

}  // namespace dustrun
