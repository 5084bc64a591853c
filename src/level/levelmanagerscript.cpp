// Start-up and mode set-up, the intro, opponent spawning.
#include "level/levelmanagerscript.h"

#include <algorithm>
#include <cctype>

#include "ai/aimanager.h"
#include "ai/waypoint_progress_tracker.h"
#include "level/level_ads.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/services/level_platform.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "race/race_rules.h"
#include "settings/steering_buttons.h"
#include "vehicle/car_controller.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

std::string Upper(std::string s) {
    // The lambda takes unsigned char because toupper is undefined for a negative char value.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

constexpr float kFreeRoamMusicVolume = 0.2f;

}  // namespace

// LevelAds only stores the reference here, so it may be given a level that is still being built;
// the work on it waits for SetUp in Start.
levelmanagerscript::levelmanagerscript() : ads_(std::make_unique<LevelAds>(*this)) {}
// Defined here because the header only forward-declares LevelAds, and unique_ptr needs the
// complete type to delete it.
levelmanagerscript::~levelmanagerscript() = default;

double levelmanagerscript::Now() const { return scene().time().Now(); }

// Needs `carmanager` to be set, but the car itself can be null, so callers check the result.
SceneObject* levelmanagerscript::PlayerCar() const { return carmanager->spawnedcar; }

void levelmanagerscript::SetPlayerDrivable(bool drivable) {
    if (SceneObject* car = PlayerCar())
        if (auto* controller = car->Find<CarController>()) controller->drivable = drivable;
}

void levelmanagerscript::ShowPlayerPanel(bool shown) {
    // No car spawned, or a car without a panel: nothing to show.
    if (helpscript* help = carmanager->helper; help && help->canvs) help->canvs->SetActive(shown);
}

// Meant to run once per level: it squares `shakeDetectionThreshold` in place, so 2 becomes 4 and a
// second run would make it 16. The mode and control words are read before SetUpMode and
// HideUnusedSteering, which work from those fields and not from the save store.
void levelmanagerscript::Start() {
    SaveStore& save = engine().save();
    // 1. Ads.
    ads_->SetUp();
    // 2. The shake filter.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    // With the default 1/60 s interval and 1 s width the factor is about 0.017.
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    // Starts the filtered value at the current reading instead of its default of zero.
    lowPassValue = engine().input().acceleration;
    // 3. This level's coins start from nothing.
    save.SaveInt(savekey::kBonus, 0);
    // 4.-7. Clock, display, panels, quality.
    ApplySettings();
    // 8.
    racemode = save.LoadString(savekey::kMode);
    conmode = save.LoadString(savekey::kConMode);
    // 9.-12.
    SetUpMode();
    // 13. Terrain detail, reflections, fog.
    levelplatform::SetTerrainDetail(terain, save.LoadFloat(savekey::kObDen),
                                    save.LoadFloat(savekey::kTreeDis));
    levelplatform::SetReflections(reflectionProbe, save.LoadBool(savekey::kTerRef));
    levelplatform::SetFog(scene(), save.LoadBool(savekey::kFog));
    // 14.
    HideUnusedSteering();
}

void levelmanagerscript::ApplySettings() {
    SaveStore& save = engine().save();
    // pause() and the ends of the rally and the single lap set the time scale to 0, and
    // exittomenue() does not put it back, so every level start does.
    engine().time().timeScale = 1.0f;
    levelplatform::SetTargetFrameRate(engine(), save.LoadInt(savekey::kFps));
    const float dpi = save.LoadFloat(savekey::kDpi);
    // The saved dpi is a factor on the saved screen size: 0.75 with 1920 by 1080 asks for 1440 by
    // 810.
    levelplatform::RequestResolution(
        engine(), RoundToInt(dpi * static_cast<float>(save.LoadInt(savekey::kScreenW))),
        RoundToInt(dpi * static_cast<float>(save.LoadInt(savekey::kScreenH))));
    wincanvas->SetActive(false);
    levelplatform::SetListenerPaused(engine(), false);
    levelplatform::SetQualityLevel(engine(), save.LoadBool(savekey::kHideBuilding) ? 1 : 0);
}

// Sets up the one mode named by `racemode`. The race, rally and lap blocks each switch their own
// props off when the mode is another one, so at most one set stays on. A word that matches no mode
// leaves all three off and starts no intro.
void levelmanagerscript::SetUpMode() {
    SaveStore& save = engine().save();
    if (racemode == "freeroam") {
        ads_->RequestBanner();
        carcanvas->SetActive(true);
        levelcanvas->SetActive(true);
        raceicon->SetActive(false);
        if (save.LoadBool(savekey::kBgm))
            freeroambgm->Play();
        else
            freeroambgm->Pause();
        freeroambgm->volume = kFreeRoamMusicVolume;
        // The saved flag says hide, so it is negated to give the active state.
        disablesprops->SetActive(!save.LoadBool(savekey::kHideProps));
        startcanvas->SetActive(false);
        SetPlayerDrivable(true);  // free roam has no intro and no countdown
    }
    if (racemode == "race") {
        raceprops->SetActive(true);
        animate();
        spawanai();
        startbody->text =
            "Beat the opponent in single lap circuit race. Follow the arrows and stick to the "
            "course";
        raceicon->SetActive(true);
    } else {
        raceprops->SetActive(false);
    }
    if (racemode == "rally") {
        raceicon->SetActive(true);
        rallyprops->SetActive(true);
        animate();
        startbody->text =
            "Complete the circuit within 2 minuits. Faster you complete more reward you will "
            "get. Follow the arrows and stick to the course";
        disablesprops->SetActive(false);
    } else {
        rallyprops->SetActive(false);
    }
    if (racemode == "lap") {
        raceicon->SetActive(true);
        lapprops->SetActive(true);
        animate();
        startbody->text = "Beat the opponents in 3 Lap circuit race. Finish in top three";
        disablesprops->SetActive(false);
        spawnai4lap();
    } else {
        lapprops->SetActive(false);
    }
}

void levelmanagerscript::HideUnusedSteering() {
    // The qualifier is needed: without it the name finds this member, not the free function. The
    // three buttons are dereferenced, so all of them must be set.
    dustrun::HideUnusedSteering(conmode, *leftbut, *rightbut, *steeringbut);
}

// Puts the level into its intro: the car is locked, the driving and level panels give way to the
// start panel and the lap camera. `racemode` must already be set, as it becomes the heading ("lap"
// shows as "LAP"). While `intro` is true, LevelDesktopKeys ignores the pause key and holds back a
// pause for a lost window or pad.
void levelmanagerscript::animate() {
    intro = true;
    SetPlayerDrivable(false);
    carcanvas->SetActive(false);
    levelcanvas->SetActive(false);
    ShowPlayerPanel(false);
    startcanvas->SetActive(true);
    startheading->text = Upper(racemode);
    lapcamera->SetActive(true);
    if (engine().save().LoadBool(savekey::kBgm))
        bgm1->Play();
    else
        bgm1->Pause();
}

// ---- opponents ----

SceneObject* levelmanagerscript::SpawnOpponent(int index, SceneObject* slot,
                                               WaypointCircuit* route) {
    // The index comes from the race rules while the list and the slots are designer settings, so
    // they can disagree. Each mismatch is logged and gives null, and the callers then go on
    // without that opponent.
    if (index < 0 || index >= static_cast<int>(aicars.size()) || !aicars[index] || !slot) {
        DebugLog::Write("levelmanagerscript: no opponent template " + std::to_string(index) +
                        " or no grid slot; no opponent is created");
        return nullptr;
    }
    SceneObject* car = scene().Clone(*aicars[static_cast<std::size_t>(index)],
                                     slot->transform().position(), slot->transform().rotation());
    // Wired now: the car's own Starts have not run yet and fold these in.
    aiscript = car->FindInChildren<WaypointProgressTracker>(true);
    if (aiscript) aiscript->cercuittofollow = route;
    return car;
}

// Creates the single opponent. The number of races won picks both the range of templates it is
// drawn from and its torque and top speed. If the spawn fails, `raceaicar` and `raceaimanager`
// keep their old values.
void levelmanagerscript::spawanai() {
    const int wins = engine().save().LoadInt(savekey::kRaceWins);
    racerules::IndexRange range = racerules::SingleLapRange(wins);
    // The + 1 lets the last template of the range be drawn too.
    SceneObject* car =
        SpawnOpponent(engine().random().Range(range.lo, range.hi + 1), aispawnposition, circuit);
    if (!car) return;
    raceaicar = car;
    raceaimanager = car->FindInChildren<aimanager>(true);
    if (auto* c = car->FindInChildren<CarController>(true)) {
        c->torquemodifire = racerules::SingleLapTorque(wins);
        c->topspeedmodifire = racerules::SingleLapTopSpeed(wins);
    }
}

// Creates one opponent per grid slot. Each slot draws on its own, so the same template can appear
// more than once, while the torque and top speed depend on the wins alone and are the same for the
// whole field.
void levelmanagerscript::spawnai4lap() {
    const int wins = engine().save().LoadInt(savekey::kRaceWins);
    racerules::IndexRange range = racerules::LapRange(wins);
    for (SceneObject* slot : aispawnpositionlaprace) {
        SceneObject* car =
            SpawnOpponent(engine().random().Range(range.lo, range.hi + 1), slot, circuitlap);
        // A failed slot adds to neither list below, so LapPosition counts only the cars that
        // exist: five slots with one failure give a field of five, the player included.
        if (!car) continue;
        spawnedai.push_back(car);
        // Pushed together with the car, so an index means the same opponent in both lists; the
        // entry is null for a car without an aimanager.
        lapaimannagers.push_back(car->FindInChildren<aimanager>(true));
        if (auto* c = car->FindInChildren<CarController>(true)) {
            c->torquemodifire = racerules::LapTorque(wins);
            c->topspeedmodifire = racerules::LapTopSpeed(wins);
        }
    }
}

// The ads hold a listener registration and callbacks that point back to this level, so they are
// wound down with it.
void levelmanagerscript::OnDestroy() { ads_->TearDown(); }

}  // namespace dustrun
