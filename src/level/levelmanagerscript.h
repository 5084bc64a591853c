#pragma once
// The open map's level controller: sets the level up for the mode chosen in the menu, creates
// the opponents, runs the intro, the countdown and the race start, keeps the single-lap position
// label, pays out when a race ends, pauses, resumes and leaves for the menu, and owns the level's
// advertising.
//
// Start-up runs after the player's car exists (the spawner and the car's own components start
// first, see game/start_priorities.cpp).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "race/race_report.h"

namespace dustrun {

class AudioSource;
class Button;
class SceneObject;
class Terrain;
class Text;
class WaypointCircuit;
class WaypointProgressTracker;
class aimanager;
class rallyscript;
class spawnscript;
class LevelAds;
class SaveTransaction;

class levelmanagerscript : public RaceReport {
  public:
    levelmanagerscript();
    ~levelmanagerscript() override;

    // ---- designer references and state, in the game's order ----
    Ref<SceneObject> disablesprops;  // free-roam props
    Ref<SceneObject> raceprops;
    Ref<SceneObject> rallyprops;
    Ref<SceneObject> lapprops;
    Ref<SceneObject> aispawnposition;  // the single-lap opponent's grid slot
    bool raceended = false;
    Ref<WaypointCircuit> circuit;             // single-lap route
    std::vector<TemplateRef> aicars;          // opponents, weaker to stronger; at least 7
    std::vector<Ref<SceneObject>> spawnedai;  // lap-race opponents, in slot order
    Ref<WaypointProgressTracker> aiscript;    // route follower of the last opponent made
    std::string racemode;
    Ref<Terrain> terain;
    Ref<Component> reflectionProbe;
    std::string conmode;
    Ref<spawnscript> carmanager;
    std::vector<Ref<SceneObject>> aispawnpositionlaprace;  // lap-race grid slots
    Ref<WaypointCircuit> circuitlap;                       // lap-race route
    bool countdownfinish = false;
    bool racestart = false;
    float starttimer = 0.0f;  // game clock, s: end of the countdown, then end of "Go!"
    Ref<Text> countdown;
    Ref<SceneObject> leftbut;
    Ref<SceneObject> rightbut;
    Ref<SceneObject> steeringbut;
    Ref<SceneObject> carcanvas;    // driving buttons
    Ref<SceneObject> levelcanvas;  // in-level panel
    Ref<SceneObject> wincanvas;    // end and pause panel
    Ref<Text> winmessage;
    Ref<Text> winamount;
    Ref<Text> rallytime;
    Ref<Text> rewardtext;
    Ref<SceneObject> raceendobject;
    Ref<Button> doublebutton;  // the end panel's rewarded-video button, off once used
    Ref<SceneObject> lapcamera;
    Ref<SceneObject> resumebutton;
    Ref<rallyscript> ralyfinishline;
    Ref<SceneObject> rallycamera;
    Ref<SceneObject> raceaicar;
    Ref<SceneObject> racecam;
    Ref<aimanager> raceaimanager;
    std::vector<Ref<aimanager>> lapaimannagers;
    Ref<Text> position;
    Ref<SceneObject> startcanvas;
    Ref<Text> startheading;
    Ref<Text> startbody;
    Ref<SceneObject> raceicon;
    Ref<AudioSource> bgm1;
    Ref<AudioSource> freeroambgm;
    Ref<SceneObject> loadingcanvas;
    float accelerometerUpdateInterval = 1.0f / 60.0f;  // s
    float lowPassKernelWidthInSeconds = 1.0f;          // s
    float shakeDetectionThreshold = 2.0f;              // g, squared at start-up
    float lowPassFilterFactor = 0.0f;
    Vec3 lowPassValue{0.0f};  // filtered acceleration, g
    bool intro = false;

    // ---- ad state ----
    float interstitialtime = 0.0f;  // game clock, s: next free-roam interstitial
    std::string gameId;             // placement network's game (a setting)
    bool testMode = false;
    std::string placementId = "homebanner";
    std::string myPlacementId = "gamereward";
    bool placementready = false;
    bool givereward = false;
    bool addone = false;  // the one rewarded video of this level has been asked for

    // ---- operations ----
    void animate();
    void disableanimate();
    // The finish lines' report: the driving buttons go once a result is decided; the end
    // panel and the payout come with the result.
    void RaceDecided(RaceKind kind) override;
    void RaceEnded(const RaceResult& result) override;
    // The same end with the race kind as its word ("lap", "race", "rally"), for callers that
    // still name it so; the prize comes from the save store or the rally time. An unknown word
    // shows the end panel and pays nothing, as before.
    void endrace(bool victory, const std::string& racetype, float completetime, int position);
    void pause();
    void resume();
    void exittomenue();
    void spawanai();
    void spawnai4lap();
    // Ads (bound to the end panel's double button; the others are called from here).
    void showvideoad();
    void showinterstitial();
    void RequestBanner();

    // endrace with its arguments as one text, "victory racetype completetime position" (as in
    // "true rally 1.5 0"), for the buttons, scenarios and tools that end a race by hand; the
    // registered methods take one argument. Any other text is logged and ends nothing.
    void endracetext(const std::string& args);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    LevelAds* ads() const { return ads_.get(); }
    double Now() const;

  private:
    void startrace();
    void ShowOnly(SceneObject* o, bool shown);
    void ApplySettings();
    void SetUpMode();
    void HideUnusedSteering();
    SceneObject* PlayerCar() const;
    void SetPlayerDrivable(bool drivable);
    void ShowPlayerPanel(bool shown);
    void Release(SceneObject* car, aimanager* supervisor);
    SceneObject* SpawnOpponent(int index, SceneObject* slot, WaypointCircuit* route);
    void PositionStep();
    void ShakeStep();
    // The end of any race; null: a kind nobody knows, which shows the panel and pays nothing.
    void End(const RaceResult* result);
    void EndLap(int place, int offered);
    void EndRally(bool victory, float t);
    void EndSingleLap(bool victory, int offered);
    void Pay(SaveTransaction& payout, int prize);

    std::unique_ptr<LevelAds> ads_;
};

}  // namespace dustrun
