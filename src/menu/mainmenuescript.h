#pragma once
// The menu scene's controller: at every start it loads or creates the profile, pays the daily
// reward when due, shows the highest-index owned car on the turning platform and restores the
// saved graphics settings. It owns the race-selection and garage views, the garage's browsing,
// buying and upgrades, the race set-up panel and launch, the menu's ads and rewarded videos, the
// music with its spectrum bars and the first-run choice of control method.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/placement_ad_network.h"
#include "platform/ads/unit_ad_network.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "profile/car_record.h"

namespace dustrun {

class AudioSource;
class RigidBody;
class SceneObject;
class Text;
class levelopen;
class savenotice;

class mainmenuescript : public Component, public PlacementListener {
  public:
    mainmenuescript();
    ~mainmenuescript() override;

    // ---- designer: start-up and views ----
    int gamecode = 0;
    std::vector<TemplateRef> cars;  // the car catalogue, in car-index order
    SceneObject* spawnpoint = nullptr;
    RigidBody* platform = nullptr;
    std::vector<SceneObject*> garageobjects;
    std::vector<SceneObject*> raceselectobjects;
    SceneObject* raceset = nullptr;
    SceneObject* firsttimecanvas = nullptr;
    SceneObject* dailyreward = nullptr;
    Text* dailyrewardtext = nullptr;
    std::vector<SceneObject*> vizulizars;
    savenotice* notice = nullptr;  // tells the player what could not be saved

    // ---- designer: garage ----
    Text* moneydisp = nullptr;
    Text* carlevel = nullptr;
    Text* messagetext = nullptr;
    Text* buyprice = nullptr;
    std::vector<SceneObject*> carbuyobjects;
    std::vector<SceneObject*> carselected;
    SceneObject* lowmoneynotif = nullptr;
    Text* torquedisp = nullptr;
    Text* speeddisp = nullptr;
    Text* brakesdisp = nullptr;
    Text* tractiondisp = nullptr;
    Text* engineprice = nullptr;
    Text* gearprice = nullptr;
    Text* brakesprice = nullptr;
    Text* tireprice = nullptr;

    // ---- designer: race set-up ----
    SceneObject* racestart = nullptr;
    SceneObject* rallyobjects = nullptr;
    Text* rallydisplay = nullptr;
    Text* raceheading = nullptr;
    Text* playerlevel = nullptr;
    Text* oppontntlevel = nullptr;
    Text* winamount = nullptr;
    SceneObject* unicam = nullptr;

    // ---- designer: ads ----
    SceneObject* adnotification = nullptr;
    Text* adbuttontest = nullptr;
    Text* adinfotext = nullptr;

    // ---- run-time state ----
    AudioSource* bgm = nullptr;
    std::array<float, 512> sample{};
    SceneObject* spawnedcar = nullptr;
    std::vector<CarRecord> carss;
    int videoreward = 5000;
    int enginecost = 0;
    int speedcost = 0;
    int brakecost = 0;
    int tirecost = 0;
    float platformspin = 0.0f;  // rad/s about +y given to the platform (kept for a kinematic one)

    // ---- ad state ----
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    std::unique_ptr<RewardedAd> rewardedAd;
    std::string gameId;
    bool testMode = false;
    std::string placementId = "homebanner";
    std::string myPlacementId = "rewardedVideo";
    bool placementready = false;
    bool givereward = false;

    // ---- start-up, profile, daily reward, views (mainmenuescript.cpp) ----
    void Start() override;
    void PhysicsStep() override;
    void OnStopRunning() override;
    void OnDestroy() override;
    void newprofile();
    void raceselect();
    void opengarage();
    void givedailyreward();
    void inputmeth(int val);
    void openstorepage();
    void LowSettings();
    void MidSettings();
    void Highsetting();
    void Veryhigh();

    // ---- garage and upgrades (mainmenuescript_garage.cpp) ----
    void dispdate();
    void nextcar();
    void prev();
    void buycar();
    void lowmoney();
    static int calclevel(int torque);
    void carupdate(std::string upval);

    // ---- race selection and launch (mainmenuescript_race.cpp) ----
    void raceseter(std::string race);
    void openrace();
    void drift();

    // ---- ads (mainmenuescript_ads.cpp) ----
    void showvideoad();
    void showad();
    void RequestBanner();
    void RequestInterstitial();
    void OnPlacementReady(const std::string& placementId) override;
    void OnPlacementError(const std::string& message) override;
    void OnPlacementStarted(const std::string& placementId) override;
    void OnPlacementFinished(const std::string& placementId, ShowResult result) override;

  private:
    void StartPlacements();
    void StartUnits();
    void CreateRewarded();
    void Pay();
    void AdMessage(const char* button, const std::string& info);
    void banerOnAdFailedToLoad();
    void HandleOnAdClosed();
    Routine ShowBannerWhenReady();

    void StartOnStoredProfile();
    void KeepOldProfile(const std::string& why);
    void OpenMenu();
    void FinishStartUp(bool logOwned);
    void CheckDailyReward();
    void PayDailyReward(int streak);
    void ChooseCar(bool logOwned);
    void SpawnShownCar();
    void SpinPlatform();
    void ApplyGraphics();
    void SetAll(const std::vector<SceneObject*>& objects, bool active);
    void FillUpgradeRows(const CarRecord& record);
    float ShownCarPrice() const;
    float ShownCarTorque() const;
    levelopen* Opener();

    ListenerRegistration listener_;
};

}  // namespace dustrun
