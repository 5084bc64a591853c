/*
 * Runs the main menu: it checks or creates the player's profile, pays the daily reward, shows the
 * current car on a turning platform and switches between race selection and garage. Start compares
 * the saved game code with this build's and either continues on the stored profile or makes a new
 * one. Both routes pass through OpenMenu and then FinishStartUp, whose steps depend on their
 * order. The save store is the shared state: the car choice, money, streak and graphics settings
 * are read from it, and values that belong together are written in one transaction. PhysicsStep
 * then drives the platform and the music bars.
 */
#include "menu/mainmenuescript.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <span>

#include "menu/daily_reward.h"
#include "menu/levelopen.h"
#include "menu/menu_rules.h"
#include "menu/profile_backup.h"
#include "platform/ads/ad_services.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/data_error.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"
#include "platform/system/url_opener.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "profile/savenotice.h"
#include "settings/quality_presets.h"

namespace dustrun {
namespace {

constexpr float kPlatformSpin = 0.7f;  // rad/s about +y

std::string Number(double v) { return ShortestText(v); }

}  // namespace

mainmenuescript::mainmenuescript() = default;
mainmenuescript::~mainmenuescript() = default;

void mainmenuescript::SetAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (SceneObject* o : objects)
        if (o) o->SetActive(active);
}

levelopen* mainmenuescript::Opener() { return Find<levelopen>(); }

void mainmenuescript::Start() {
    SaveStore& save = engine().save();
    // Runs before the profile is looked at, so it is done once on either route.
    StartPlacements();
    // A missing "gamecode" reads as 0 (with the store's warning) before its existence is tested.
    if (save.LoadInt(savekey::kGameCode) != gamecode || !save.Exists(savekey::kGameCode)) {
        // newprofile opens the menu itself, on success and on failure, so falling through would
        // start everything twice.
        newprofile();
        return;
    }
    StartOnStoredProfile();
}

// Also the fallback when a new profile cannot be made, so it has to cope with a profile saved
// under another game code.
void mainmenuescript::StartOnStoredProfile() {
    SaveStore& save = engine().save();
    std::vector<CarRecord> stored = LoadCars(save);
    // Written back only if the list was extended; otherwise the saved cars are not touched.
    if (ExtendSeventeenToEighteen(stored)) {
        SaveCars(save, stored);
        DebugLog::Write("updated");
    }
    DebugLog::Write(std::to_string(stored.size()));
    OpenMenu();
    // Only this route checks the reward. A new profile gets its first check at a later start.
    CheckDailyReward();
    FinishStartUp(true);
}

// Both start-ups (the usual one and a new profile's): the ad units, the music, the clock.
void mainmenuescript::OpenMenu() {
    SaveStore& save = engine().save();
    StartUnits();
    save.SaveInt(savekey::kCurrentLevel, 0);
    bgm = Find<AudioSource>();
    // The music source is optional, so later uses of bgm test it as well.
    if (bgm) {
        if (save.LoadBool(savekey::kBgm)) {
            if (!bgm->isPlaying()) bgm->Play();
        } else {
            bgm->Pause();
        }
    }
    raceset->SetActive(false);
    // Time scale and audio pause belong to the engine, not to this scene, so the menu sets both
    // itself instead of relying on what ran before.
    engine().time().timeScale = 1.0f;
    engine().audio().SetPaused(false);
}

void mainmenuescript::FinishStartUp(bool logOwned) {
    // Race selection is the starting view; ChooseCar may replace it with the garage if no car is
    // owned.
    raceselect();
    SpinPlatform();
    ChooseCar(logOwned);
    // Must follow ChooseCar, which saves the current car index that this reads back.
    SpawnShownCar();
    dispdate();
    ApplyGraphics();
}

void mainmenuescript::newprofile() {
    SaveStore& save = engine().save();
    // Read before anything is written, because it tells whether there is an old profile to fall
    // back on.
    const bool replacing = !save.Keys().empty();
    // A new build's profile replaces the player's: keep a copy so that nothing is lost for good.
    if (auto failed = BackUpProfile(save, engine().localClock().Now())) {
        // The backup failed, so nothing has been overwritten yet and the old profile can simply be
        // used.
        KeepOldProfile(*failed);
        return;
    }
    std::vector<CarRecord> fresh = MakeFreshCars(static_cast<int>(cars.size()));
    SaveTransaction profile(save);
    // Four keys take their value from this build or device: the cars, the game code and the two
    // screen sizes. The others are stored by the type their table entry holds. Nothing counts
    // until the commit below.
    for (const FirstRunValue& v : kFirstRunValues) {
        if (v.key == savekey::kCarsData) {
            SetCars(profile, fresh);
        } else if (v.key == savekey::kGameCode) {
            profile.SetInt(v.key, gamecode);
        } else if (v.key == savekey::kScreenW) {
            profile.SetInt(v.key, engine().screenWidth);
        } else if (v.key == savekey::kScreenH) {
            profile.SetInt(v.key, engine().screenHeight);
        } else if (auto* i = std::get_if<int>(&v.value)) {
            profile.SetInt(v.key, *i);
        } else if (auto* f = std::get_if<float>(&v.value)) {
            profile.SetFloat(v.key, *f);
        } else if (auto* b = std::get_if<bool>(&v.value)) {
            profile.SetBool(v.key, *b);
        } else if (auto* t = std::get_if<std::string_view>(&v.value)) {
            profile.SetString(v.key, *t);
        }
    }
    // All of it or none: a reset cut short would leave the new "gamecode" on the old profile.
    if (!profile.Commit() && replacing) {
        // Reached only if the store had keys before. With an empty store a failed commit falls
        // through and the menu still opens, as there is no old profile to return to.
        const SaveFailure failure = save.LastFailure().value_or(SaveFailure{});
        KeepOldProfile(SaveFailureReason(failure));
        return;
    }
    OpenMenu();
    FinishStartUp(false);
    firsttimecanvas->SetActive(true);
}

// The stored game code is left as it was, so the next Start finds the same mismatch and tries
// again.
void mainmenuescript::KeepOldProfile(const std::string& why) {
    DebugLog::Write("the new profile could not be made (" + why + "); the old profile is kept");
    StartOnStoredProfile();
    notice->show("A new profile could not be made: " + why +
                 ". Your old profile is kept; the game tries again at the next start.");
}

void mainmenuescript::CheckDailyReward() {
    SaveStore& save = engine().save();
    if (!save.Exists(savekey::kLastReward)) {
        // A profile without a reward date gets one far in the past, so the check that follows
        // finds more than 48 hours gone and pays at once, with the streak at 1. The hours are
        // negative for past rewards: at -30 the saved streak goes on, at -50 it restarts.
        SaveTransaction seed(save);
        seed.SetDateTime(savekey::kLastReward, DateTime::FromCivil(2020, 12, 11, 0, 0, 0))
            .SetInt(savekey::kStreak, 1)
            .Commit();
    }
    const menurules::DailyRewardDue due = menurules::CheckDailyReward(
        save.LoadDateTime(savekey::kLastReward), engine().localClock().Now());
    DebugLog::Write(Number(due.hours));
    // The streak's restart is saved with the reward it starts, so neither happens alone.
    if (due.pay) PayDailyReward(due.restartStreak ? 1 : save.LoadInt(savekey::kStreak));
}

// Pays for the saved streak directly; whether a reward is due is decided in CheckDailyReward, not
// here.
void mainmenuescript::givedailyreward() {
    PayDailyReward(engine().save().LoadInt(savekey::kStreak));
}

// Pays for the given streak and saves the next one. With streak 3 the player gets the reward for
// 3, 4 is stored, and the text names the rewards for both.
void mainmenuescript::PayDailyReward(int streak) {
    SaveStore& save = engine().save();
    const int reward = menurules::DailyReward(streak);
    // Date, streak and money are committed together, so money cannot be added without the date
    // that starts the next wait.
    SaveTransaction pay(save);
    pay.SetDateTime(savekey::kLastReward, engine().localClock().Now())
        .SetInt(savekey::kStreak, streak + 1)
        .SetFloat(savekey::kMoney, save.LoadFloat(savekey::kMoney) + static_cast<float>(reward));
    // Not paid, so not announced: the store's notice says why, and the next start tries again.
    if (!pay.Commit()) return;
    dailyrewardtext->text = menurules::DailyRewardText(reward, menurules::DailyReward(streak + 1));
    dailyreward->SetActive(true);
}

void mainmenuescript::raceselect() {
    SetAll(garageobjects, false);
    SetAll(raceselectobjects, true);
    raceset->SetActive(false);
    unicam->SetActive(false);  // shown with the set-up panel, so it goes with it
    if (bgm) bgm->volume = 0.3f;
}

void mainmenuescript::opengarage() {
    SetAll(raceselectobjects, false);
    SetAll(garageobjects, true);
    raceset->SetActive(false);
    unicam->SetActive(false);
    if (bgm) bgm->volume = 1.0f;
}

// Every owned car overwrites the saved index, so the last one wins: with cars 0 and 2 owned, car 2
// is current. With none owned the saved index stays and the garage opens.
void mainmenuescript::ChooseCar(bool logOwned) {
    SaveStore& save = engine().save();
    carss = LoadCars(save);
    bool any = false;
    for (std::size_t i = 0; i < carss.size(); ++i) {
        if (logOwned) DebugLog::Write(menurules::FloatText(carss[i].owned));
        // Ownership is a float and only exactly 1 counts.
        if (carss[i].owned == 1.0f) {
            raceselect();
            save.SaveInt(savekey::kCurrentCar, static_cast<int>(i));
            any = true;
        }
    }
    if (!any) opengarage();
}

void mainmenuescript::SpawnShownCar() {
    // Makes the method repeatable: the previous car goes before its replacement is cloned, and the
    // pointer is cleared in case no clone follows.
    if (spawnedcar) {
        scene().Destroy(spawnedcar);
        spawnedcar = nullptr;
    }
    int index = engine().save().LoadInt(savekey::kCurrentCar);
    if (index < 0 || index >= static_cast<int>(cars.size()) ||
        !cars[static_cast<std::size_t>(index)]) {
        DebugLog::Write("mainmenuescript: no car template for car " + std::to_string(index));
        return;
    }
    // The car rides on the platform: it turns with it and is not simulated on its own.
    spawnedcar =
        scene().Clone(*cars[static_cast<std::size_t>(index)], spawnpoint->transform().position(),
                      Quat(1, 0, 0, 0), &platform->transform());
    // Keeps physics from moving the body, so it follows its parent platform.
    if (auto* body = spawnedcar->Find<RigidBody>()) body->isKinematic = true;
    // Not simulated, its wheels hang at full travel: lift the car until they stand on the deck.
    std::vector<Wheel*> wheels;
    spawnedcar->FindAllInChildren(wheels);
    float lowest = 0.0f;
    bool any = false;
    for (Wheel* w : wheels) {
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        // The wheel's centre height minus its radius is the tyre's lowest point.
        float bottom = p.y - w->radius;
        // The first wheel sets the minimum; starting from 0 would be wrong for a car standing
        // above height 0.
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    if (any) {
        float ground = spawnpoint->transform().position().y;
        Transform& t = spawnedcar->transform();
        // Moves the car by the gap between deck and lowest tyre: a deck at 1.0 and a tyre at 0.8
        // raise it by 0.2. A car without wheels stays at the spawn point.
        t.SetPosition(t.position() + Vec3(0.0f, ground - lowest, 0.0f));
    }
}

// Sets the spin in two places: platformspin is used by PhysicsStep for a kinematic platform, the
// angular velocity serves a dynamic one.
void mainmenuescript::SpinPlatform() {
    platformspin = kPlatformSpin;
    platform->SetAngularVelocity(Vec3(0.0f, kPlatformSpin, 0.0f));
}

void mainmenuescript::ApplyGraphics() {
    SaveStore& save = engine().save();
    engine().graphics().quality.SetQualityLevel(save.LoadBool(savekey::kHideBuilding) ? 1 : 0,
                                                true);
    float dpi = save.LoadFloat(savekey::kDpi);
    // The saved factor scales both sides: 0.5 on a width of 1920 gives 960.
    int w = menurules::RoundHalfEven(static_cast<double>(dpi) * save.LoadInt(savekey::kScreenW));
    int h = menurules::RoundHalfEven(static_cast<double>(dpi) * save.LoadInt(savekey::kScreenH));
    engine().graphics().display.fullScreen = true;
    engine().graphics().display.SetResolution(w, h, engine().screenWidth, engine().screenHeight);
}

void mainmenuescript::PhysicsStep() {
    // A physics step covers the step's time, not the frame's.
    const float dt = scene().time().fixedDeltaTime;
    // A kinematic platform is turned here; a dynamic one keeps the spin it was given.
    if (platform->isKinematic && platformspin != 0.0f) {
        Transform& t = platform->transform();
        // The small turn is applied on the left, about the parent's vertical axis. Normalizing
        // each time stops rounding errors from building up in the quaternion.
        t.localRotation = glm::normalize(AngleAxis(glm::degrees(platformspin * dt), Vec3(0, 1, 0)) *
                                         t.localRotation);
    }
    if (!bgm) return;
    bgm->GetSpectrumData(std::span<float>(sample), 0, SpectrumWindow::Blackman);
    // The share of the gap a bar closes per step: 0.02 s gives 0.4. The clamp keeps long steps
    // from overshooting.
    const float step = std::clamp(dt * 20.0f, 0.0f, 1.0f);
    // Counts from 1 because k divides 500 below. The bars read samples 500, 250, 166 and so on, so
    // sample needs at least 501 entries.
    for (std::size_t k = 1; k <= vizulizars.size(); ++k) {
        SceneObject* bar = vizulizars[k - 1];
        if (!bar) continue;
        // A level of 0.1 aims at a height of 30, and silence at -50.
        float target = sample[500 / k] * 800.0f - 50.0f;
        Vec3& s = bar->transform().localScale;
        s.y += (target - s.y) * step;
    }
}

void mainmenuescript::inputmeth(int val) {
    static constexpr const char* kMethods[] = {"Steering", "Touch", "Tilt"};
    // Another value saves nothing, yet the panel still closes and scene 0 is loaded.
    if (val >= 0 && val <= 2) engine().save().SaveString(savekey::kConMode, kMethods[val]);
    firsttimecanvas->SetActive(false);
    engine().scenes().Load(0);
}

void mainmenuescript::openstorepage() {
    std::string url;
    try {
        const Json& store = engine().assets().File("config/store.json");
        if (store.contains("storePage") && store["storePage"].is_string())
            url = store["storePage"].get<std::string>();
    } catch (const DataError& e) {
        DebugLog::Write("no store page: " + e.Describe());
    }
    // The verdict may come a frame or a second later; the menu may be gone by then.
    Ref<mainmenuescript> self(this);
    // The address is captured by value because the callback can run after this method has
    // returned.
    engine().urls().Open(url, [self, url](bool opened) {
        if (opened || !self) return;
        // A press that does nothing would look broken: say so, and where the page is.
        self->storenoticetext->text =
            UrlOpener::IsWebAddress(url)
                ? "No web browser could be opened. The store page is at " + url
                : std::string("The store page could not be opened.");
        self->storenotice->SetActive(true);
    });
}

// The four preset methods differ only in the preset they save; ApplyGraphics is not called from
// them.
void mainmenuescript::LowSettings() { SavePreset(engine().save(), kLowPreset); }
void mainmenuescript::MidSettings() { SavePreset(engine().save(), kMidPreset); }
void mainmenuescript::Highsetting() { SavePreset(engine().save(), kHighPreset); }
void mainmenuescript::Veryhigh() { SavePreset(engine().save(), kVeryHighPreset); }

void mainmenuescript::OnStopRunning() {
    // The banner view may not exist, but the placements' banner is hidden either way.
    if (bannerView) bannerView->Hide();
    engine().ads().placements().HideBanner();
}

void mainmenuescript::OnDestroy() { listener_.Reset(); }

}  // namespace dustrun
