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
    Ref<SceneObject> spawnpoint;
    Ref<RigidBody> platform;
    std::vector<Ref<SceneObject>> garageobjects;
    std::vector<Ref<SceneObject>> raceselectobjects;
    Ref<SceneObject> raceset;
    Ref<SceneObject> firsttimecanvas;
    Ref<SceneObject> dailyreward;
    Ref<Text> dailyrewardtext;
    std::vector<Ref<SceneObject>> vizulizars;
    Ref<savenotice> notice;        // tells the player what could not be saved
    Ref<SceneObject> storenotice;  // says when the store page could not be opened
    Ref<Text> storenoticetext;

    // ---- designer: garage ----
    Ref<Text> moneydisp;
    Ref<Text> carlevel;
    Ref<Text> messagetext;
    Ref<Text> buyprice;
    std::vector<Ref<SceneObject>> carbuyobjects;
    std::vector<Ref<SceneObject>> carselected;
    Ref<SceneObject> lowmoneynotif;
    Ref<Text> torquedisp;
    Ref<Text> speeddisp;
    Ref<Text> brakesdisp;
    Ref<Text> tractiondisp;
    Ref<Text> engineprice;
    Ref<Text> gearprice;
    Ref<Text> brakesprice;
    Ref<Text> tireprice;

    // ---- designer: race set-up ----
    Ref<SceneObject> racestart;
    Ref<SceneObject> rallyobjects;
    Ref<Text> rallydisplay;
    Ref<Text> raceheading;
    Ref<Text> playerlevel;
    Ref<Text> oppontntlevel;
    Ref<Text> winamount;
    Ref<SceneObject> unicam;

    // ---- designer: ads ----
    Ref<SceneObject> adnotification;
    Ref<Text> adbuttontest;
    Ref<Text> adinfotext;

    // ---- run-time state ----
    Ref<AudioSource> bgm;
    std::array<float, 512> sample{};
    Ref<SceneObject> spawnedcar;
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
    void SetAll(const std::vector<Ref<SceneObject>>& objects, bool active);
    void FillUpgradeRows(const CarRecord& record);
    float ShownCarPrice() const;
    float ShownCarTorque() const;
    levelopen* Opener();

    ListenerRegistration listener_;
    // A race start waits for the interstitial it showed; the drift map does not, and an
    // interstitial closed before the menu has gone must not send that player to the open map.
    bool raceAfterAd_ = false;
};

}  // namespace dustrun
