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
#include "vehicle/car_controller.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

void SetActive(SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

void SetText(Text* label, const std::string& text) {
    if (label) label->text = text;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

constexpr float kFreeRoamMusicVolume = 0.2f;

}  // namespace

levelmanagerscript::levelmanagerscript() : ads_(std::make_unique<LevelAds>(*this)) {}
levelmanagerscript::~levelmanagerscript() = default;

double levelmanagerscript::Now() const { return scene().time().Now(); }

SceneObject* levelmanagerscript::PlayerCar() const {
    return carmanager ? carmanager->spawnedcar : nullptr;
}

void levelmanagerscript::SetPlayerDrivable(bool drivable) {
    if (SceneObject* car = PlayerCar())
        if (auto* controller = car->Find<CarController>()) controller->drivable = drivable;
}

void levelmanagerscript::ShowPlayerPanel(bool shown) {
    if (carmanager && carmanager->helper) SetActive(carmanager->helper->canvs, shown);
}

void levelmanagerscript::Start() {
    SaveStore& save = engine().save();
    // 1. Ads.
    ads_->SetUp();
    // 2. The shake filter.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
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
    engine().time().timeScale = 1.0f;
    levelplatform::SetTargetFrameRate(engine(), save.LoadInt(savekey::kFps));
    const float dpi = save.LoadFloat(savekey::kDpi);
    levelplatform::RequestResolution(
        engine(), RoundToInt(dpi * static_cast<float>(save.LoadInt(savekey::kScreenW))),
        RoundToInt(dpi * static_cast<float>(save.LoadInt(savekey::kScreenH))));
    SetActive(wincanvas, false);
    levelplatform::SetListenerPaused(engine(), false);
    levelplatform::SetQualityLevel(engine(), save.LoadBool(savekey::kHideBuilding) ? 1 : 0);
}

void levelmanagerscript::SetUpMode() {
    SaveStore& save = engine().save();
    if (racemode == "freeroam") {
        ads_->RequestBanner();
        SetActive(carcanvas, true);
        SetActive(levelcanvas, true);
        SetActive(raceicon, false);
        if (freeroambgm) {
            if (save.LoadBool(savekey::kBgm))
                freeroambgm->Play();
            else
                freeroambgm->Pause();
            freeroambgm->volume = kFreeRoamMusicVolume;
        }
        SetActive(disablesprops, !save.LoadBool(savekey::kHideProps));
        SetActive(startcanvas, false);
        SetPlayerDrivable(true);  // free roam has no intro and no countdown
    }
    if (racemode == "race") {
        SetActive(raceprops, true);
        animate();
        spawanai();
        SetText(startbody,
                "Beat the opponent in single lap circuit race. Follow the arrows and stick to the "
                "course");
        SetActive(raceicon, true);
    } else {
        SetActive(raceprops, false);
    }
    if (racemode == "rally") {
        SetActive(raceicon, true);
        SetActive(rallyprops, true);
        animate();
        SetText(startbody,
                "Complete the circuit within 2 minuits. Faster you complete more reward you will "
                "get. Follow the arrows and stick to the course");
        SetActive(disablesprops, false);
    } else {
        SetActive(rallyprops, false);
    }
    if (racemode == "lap") {
        SetActive(raceicon, true);
        SetActive(lapprops, true);
        animate();
        SetText(startbody, "Beat the opponents in 3 Lap circuit race. Finish in top three");
        SetActive(disablesprops, false);
        spawnai4lap();
    } else {
        SetActive(lapprops, false);
    }
}

void levelmanagerscript::HideUnusedSteering() {
    if (conmode == "Steering") {
        SetActive(leftbut, false);
        SetActive(rightbut, false);
    } else if (conmode == "Touch") {
        SetActive(steeringbut, false);
    } else if (conmode == "Tilt") {
        SetActive(leftbut, false);
        SetActive(rightbut, false);
        SetActive(steeringbut, false);
    }
}

void levelmanagerscript::animate() {
    intro = true;
    SetPlayerDrivable(false);
    SetActive(carcanvas, false);
    SetActive(levelcanvas, false);
    ShowPlayerPanel(false);
    SetActive(startcanvas, true);
    SetText(startheading, Upper(racemode));
    SetActive(lapcamera, true);
    if (bgm1) {
        if (engine().save().LoadBool(savekey::kBgm))
            bgm1->Play();
        else
            bgm1->Pause();
    }
}

// ---- opponents ----

SceneObject* levelmanagerscript::SpawnOpponent(int index, SceneObject* slot,
                                               WaypointCircuit* route) {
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

void levelmanagerscript::spawanai() {
    const int wins = engine().save().LoadInt(savekey::kRaceWins);
    racerules::IndexRange range = racerules::SingleLapRange(wins);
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

void levelmanagerscript::spawnai4lap() {
    const int wins = engine().save().LoadInt(savekey::kRaceWins);
    racerules::IndexRange range = racerules::LapRange(wins);
    for (SceneObject* slot : aispawnpositionlaprace) {
        SceneObject* car =
            SpawnOpponent(engine().random().Range(range.lo, range.hi + 1), slot, circuitlap);
        if (!car) continue;
        spawnedai.push_back(car);
        lapaimannagers.push_back(car->FindInChildren<aimanager>(true));
        if (auto* c = car->FindInChildren<CarController>(true)) {
            c->torquemodifire = racerules::LapTorque(wins);
            c->topspeedmodifire = racerules::LapTopSpeed(wins);
        }
    }
}

void levelmanagerscript::OnDestroy() { ads_->TearDown(); }

}  // namespace dustrun
