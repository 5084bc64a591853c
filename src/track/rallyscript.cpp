/*
 * Runs a timed course. timerstart sets the deadline on the game clock, overlaps mark triggers as
 * passed, and the finish line either finds the listed ones marked or runs out of time in Update.
 * Both ways lead to Decide, which tells manager at once; Update hands over the full result after
 * the delay.
 */
#include "track/rallyscript.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "race/race_report.h"
#include "race/race_rules.h"
#include "tags/tags.h"
#include "track/racecopmpletescript.h"

namespace dustrun {

void rallyscript::timerstart() {
    if (timeicon) timeicon->SetActive(true);
    const float now = static_cast<float>(scene().time().Now());
    timer = now + completetimeinseconds;
    starttime = now;
    starttimer = true;
}

void rallyscript::OnOverlapBegin(Collider& other) {
    if (!other.object().HasTag(tag::kPlayer)) return;
    playerdone = true;
    if (!isfinishline || endgame) return;
    checkss = 0;
    for (const rallyscript* c : checks)
        if (c && c->playerdone) ++checkss;
    if (checkss == static_cast<int>(checks.size())) {
        victory = true;
        Decide(true);
    }
}

// A win keeps the victory flag its caller set and leaves the last time readout on the label.
void rallyscript::Decide(bool won) {
    engine().time().timeScale = racecopmpletescript::kSlowMotion;
    if (!won) {
        victory = false;
        Disptext->text = "Times Up !";
    }
    endgame = true;
    waittime =
        static_cast<float>(scene().time().realtimeSinceStartup) + racecopmpletescript::kResultDelay;
    manager->RaceDecided(RaceKind::Rally);
}

void rallyscript::Update() {
    if (!endgame && starttimer) {
        const float now = static_cast<float>(scene().time().Now());
        // 90 seconds left is 1.5 minutes. The test below uses the rounded figure, so an overrun of
        // 0.06 seconds, 0.001 minute, counts as zero and does not yet end the run.
        const float left = RoundTo2Decimals((timer - now) / 60.0f);
        timebonus = RoundTo2Decimals((now - starttime) / 60.0f);
        Disptext->text = racerules::General(left) + "m";
        if (left < 0.0f) Decide(false);
    }
    // timebonus stops changing once endgame is set, so the time reported excludes the slow-motion
    // delay.
    if (endgame && !handedOver_ &&
        scene().time().realtimeSinceStartup > static_cast<double>(waittime)) {
        engine().time().timeScale = 1.0f;
        handedOver_ = true;
        manager->RaceEnded(
            {.kind = RaceKind::Rally, .victory = victory, .completetime = timebonus});
    }
}

}  // namespace dustrun
