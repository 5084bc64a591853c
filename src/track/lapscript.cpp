/*
 * Counts laps at trigger volumes. A checkpoint records that the player came through; the finish
 * line checks those records, advances the player's or an opponent's lap count, and reports to
 * manager when the player's count equals laps.
 */
#include "track/lapscript.h"

#include <string>

#include "ai/aimanager.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "race/race_report.h"
#include "tags/tags.h"

namespace dustrun {

void lapscript::Start() {
    if (displaytext)
        displaytext->text = "Lap- " + std::to_string(playerlaps + 1) + "/" + std::to_string(laps);
}

void lapscript::OnOverlapBegin(Collider& other) {
    SceneObject& o = other.object();
    if (o.HasTag(tag::kPlayer)) {
        playerdone = true;
        if (isfinish) PlayerCrossing();
    }
    if (!isfinish) return;
    if (o.HasTag(tag::kAiCar)) OpponentCrossing(other);
    if (laps == playerlaps)
        manager->RaceEnded({.kind = RaceKind::Lap, .victory = true, .position = lapraceposition});
}

void lapscript::PlayerCrossing() {
    // One unpassed checkpoint ends the crossing here, and the flags already collected are kept for
    // the next one.
    for (const lapscript* c : checkpoints)
        if (c && !c->playerdone) return;
    playerlaps += 1;
    // The trailing blank is the game's own.
    displaytext->text = "Lap- " + std::to_string(playerlaps + 1) + "/" + std::to_string(laps) + " ";
    for (lapscript* c : checkpoints)
        if (c) c->playerdone = false;
}

// Clearing lappass means a second overlap adds no lap until it is set again. With laps at 3, an
// opponent reaching 3 while the player has 2 moves lapraceposition from 1 to 2; if the player
// already has 3, the place stands.
void lapscript::OpponentCrossing(Collider& car) {
    auto* supervisor = car.object().FindInParents<aimanager>();
    if (!supervisor || !supervisor->lappass) return;
    supervisor->lap += 1;
    supervisor->lappass = false;
    if (supervisor->lap != laps || supervisor->lap == playerlaps) return;
    lapraceposition += 1;
    supervisor->StopRacing(car.attachedRigidbody());
}

}  // namespace dustrun
