/*
 * Decides a single-lap race and delays its report. Overlaps set flags on the triggers; at the
 * finish line Passed counts them across checks, Decide fixes the outcome and starts slow motion,
 * and Update later restores normal speed and calls manager once.
 */
#include "track/racecopmpletescript.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "race/race_report.h"
#include "tags/tags.h"

namespace dustrun {

int racecopmpletescript::Passed(bool player) const {
    int n = 0;
    for (const racecopmpletescript* c : checks)
        if (c && (player ? c->playerdone : c->aidone)) ++n;
    return n;
}

void racecopmpletescript::OnOverlapBegin(Collider& other) {
    const SceneObject& o = other.object();
    const bool player = o.HasTag(tag::kPlayer);
    const bool ai = o.HasTag(tag::kAiCar);
    // The flags are set before the finish-line test, so plain checkpoints record passes too and a
    // finish line that lists itself counts its own crossing.
    if (player) playerdone = true;
    if (ai) aidone = true;
    if (!isfinishline || endgame) return;
    if (player) {
        checkss = Passed(true);
        if (checkss == static_cast<int>(checks.size())) Decide(true);
    } else if (ai) {
        checkss = Passed(false);
        if (checkss == static_cast<int>(checks.size())) Decide(false);
    }
}

void racecopmpletescript::Decide(bool playerWon) {
    engine().time().timeScale = kSlowMotion;
    Disptext->text = playerWon ? "You Win !" : "Oponent Win !";
    victory = playerWon;
    endgame = true;
    // Taken from the real clock because game time is slowed: at a scale of 0.3, 3 real seconds are
    // only 0.9 game seconds.
    waittime = static_cast<float>(scene().time().realtimeSinceStartup) + kResultDelay;
}

void racecopmpletescript::Update() {
    if (!endgame || racecomplete ||
        scene().time().realtimeSinceStartup <= static_cast<double>(waittime))
        return;
    engine().time().timeScale = 1.0f;
    // The end panel carries the result from here; the big message would show through it.
    Disptext->text.clear();
    manager->RaceEnded({.kind = RaceKind::SingleLap, .victory = victory});
    racecomplete = true;
}

}  // namespace dustrun
