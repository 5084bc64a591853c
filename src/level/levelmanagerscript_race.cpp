// The end of the intro, the countdown, "Go!", the single-lap position label and the shake
// detector.
#include "ai/aimanager.h"
#include "ai/car_ai_control.h"
#include "level/level_ads.h"
#include "level/levelmanagerscript.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/services/level_platform.h"
#include "platform/ui/text.h"
#include "race/race_rules.h"
#include "track/rallyscript.h"
#include "vehicle/car_controller.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

// Seconds between the end of the intro and the start, added to the clock in disableanimate to make
// a deadline.
constexpr float kCountdownSeconds = 5.0f;
constexpr float kGoSeconds = 2.0f;
constexpr float kRaceMusicVolume = 0.3f;
// On a desktop, Enter or the pad's Start stand for a shake: a jolt of this many g on top of
// the reading, for the frame the key goes down.
constexpr float kKeyJolt = 3.0f;

}  // namespace

// Ends the intro and arms the countdown. starttimer holds a point on the clock, not a remaining
// time: called at 12.0 it becomes 17.0, and Update compares the clock with it.
void levelmanagerscript::disableanimate() {
    intro = false;
    ShowPlayerPanel(true);
    levelcanvas->SetActive(true);
    startcanvas->SetActive(false);
    starttimer = static_cast<float>(Now()) + kCountdownSeconds;
    bgm1->volume = kRaceMusicVolume;
}

void levelmanagerscript::Update() {
    const float now = static_cast<float>(Now());
    // 1.
    if (racemode == "freeroam") ads_->FreeRoamTiming();
    // 2. The countdown.
    if (now < starttimer && !racestart) {
        countdown->text = racerules::CountdownLabel(starttimer - now);
        // Set from the first countdown frame, not at its end. Step 3 needs it, so a clock that is
        // already past starttimer cannot start the race before a countdown has been shown.
        countdownfinish = true;
    }
    // 3. "Go!".
    if (now > starttimer && !racestart && countdownfinish) {
        countdown->text = "Go!";
        // Latches the start: steps 2 and 3 both test it, so startrace is not run again on the next
        // frame.
        racestart = true;
        // The same timer now marks when "Go!" is cleared. Reached at 17.01 it becomes 19.01, so
        // step 4 cannot wipe the text in this same frame.
        starttimer = now + kGoSeconds;
        startrace();
    }
    // 4.
    if (now > starttimer && racestart) countdown->text.clear();
    // 5.
    if (racemode == "race") PositionStep();
    // 6.
    if (intro) ShakeStep();
}

void levelmanagerscript::PositionStep() {
    // Without a player helper or an opponent supervisor there is nothing to compare, and the label
    // keeps its text.
    if (!carmanager->helper || !raceaimanager) return;
    position->text = racerules::PositionLabel(
        static_cast<int>(carmanager->helper->checkpositions.size()),
        static_cast<int>(raceaimanager->checkpositions.size()), position->text);
}

void levelmanagerscript::ShakeStep() {
    const InputState& in = engine().input();
    // A copy, so the jolt added for a key press never reaches the shared input state.
    Vec3 reading = in.acceleration;
    if (in.GetKeyDown("return") || in.GetKeyDown("padstart")) reading.y += kKeyJolt;
    if (racerules::ShakeStep(lowPassValue, reading, lowPassFilterFactor, shakeDetectionThreshold)) {
        // This clears intro, which stops Update from calling the detector again for the same
        // intro.
        disableanimate();
        levelplatform::Vibrate(engine());
    }
}

void levelmanagerscript::Release(SceneObject* car, aimanager* supervisor) {
    // No car means the supervisor is not started either.
    if (!car) return;
    if (auto* driver = car->FindInChildren<CarAIControl>(true)) driver->go = true;
    if (auto* controller = car->FindInChildren<CarController>(true)) controller->drivable = true;
    if (supervisor) supervisor->startai();
}

void levelmanagerscript::startrace() {
    SetPlayerDrivable(true);
    if (racemode == "lap") {
        // Cars and supervisors pair up by index. With five cars and four supervisors, the fifth
        // car is still released, with a null supervisor.
        for (std::size_t i = 0; i < spawnedai.size(); ++i)
            Release(spawnedai[i], i < lapaimannagers.size() ? lapaimannagers[i] : nullptr);
        lapcamera->SetActive(false);
    }
    if (racemode == "rally") {
        ralyfinishline->timerstart();
        rallycamera->SetActive(false);
    }
    if (racemode == "race") {
        Release(raceaicar, raceaimanager);
        racecam->SetActive(false);
    }
    carcanvas->SetActive(true);
}

}  // namespace dustrun
