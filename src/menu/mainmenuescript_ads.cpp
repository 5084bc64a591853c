// The menu's ads: the banner with its placement fallback, the interstitial that opens the open
// map when it closes, and the rewarded videos that pay a growing sum.
#include "menu/levelopen.h"
#include "menu/mainmenuescript.h"
#include "menu/menu_rules.h"
#include "platform/ads/ad_services.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/build_index.h"
#include "profile/save_keys.h"

namespace dustrun {

// Starts the placement network, which serves as the fallback for the unit ads. Registering the
// listener comes before Initialize and the two loads, so that a readiness report from them finds
// this object already listening.
void mainmenuescript::StartPlacements() {
    AdServices& ads = engine().ads();
    PlacementAdNetwork& net = ads.placements();
    listener_ = net.AddListener(*this);
    gameId = ads.config().placementGameId;
    testMode = ads.config().testMode;
    net.Initialize(gameId, testMode);
    net.Load(myPlacementId);
    net.LoadBanner(placementId);
}

void mainmenuescript::StartUnits() {
    // The grown sum lives only in this member and Pay never stores it, so each call here begins
    // again at the first reward.
    videoreward = menurules::kFirstVideoReward;
    (void)engine().ads().units().Initialize(nullptr);  // completion ignored
    RequestBanner();
    RequestInterstitial();
    if (bannerView) bannerView->Show();
    CreateRewarded();
}

void mainmenuescript::CreateRewarded() {
    rewardedAd = engine().ads().units().CreateRewarded(engine().ads().config().units.menuRewarded);
    rewardedAd->LoadAd({});
    // The reward report pays only while givereward is set. showvideoad sets it just before showing
    // and Pay clears it first, so a second report for the same video pays nothing.
    rewardedAd->OnUserEarnedReward = [this](const AdReward&) {
        if (givereward) Pay();
    };
}

void mainmenuescript::RequestBanner() {
    bannerView = engine().ads().units().CreateBanner(engine().ads().config().units.menuBanner,
                                                     AdSize::Banner, AdPosition::BottomLeft);
    bannerView->OnAdFailedToLoad = [this](const std::string&) { banerOnAdFailedToLoad(); };
    bannerView->LoadAd({});
    bannerView->Show();
}

// Falls back to the placement network's banner in the same corner. The direct ShowBanner may come
// before that banner has loaded, so the routine checks every half second and shows it once it is
// ready.
void mainmenuescript::banerOnAdFailedToLoad() {
    PlacementAdNetwork& net = engine().ads().placements();
    net.SetBannerPosition(AdPosition::BottomLeft);
    net.ShowBanner(placementId);
    scene().StartRoutine(*this, ShowBannerWhenReady());
}

Routine mainmenuescript::ShowBannerWhenReady() {
    while (!engine().ads().placements().IsReady(placementId)) co_await WaitSeconds(0.5);
    engine().ads().placements().ShowBanner(placementId);
}

void mainmenuescript::RequestInterstitial() {
    interstitial =
        engine().ads().units().CreateInterstitial(engine().ads().config().units.menuInterstitial);
    interstitial->LoadAd({});
    interstitial->OnAdClosed = [this] { HandleOnAdClosed(); };
}

void mainmenuescript::HandleOnAdClosed() {
    if (!raceAfterAd_) return;
    // Cleared before the level opens, so one openrace leads to at most one launch from here; a
    // close with the flag unset changes nothing.
    raceAfterAd_ = false;
    if (levelopen* o = Opener()) o->openlevel(buildindex::kOpenMap);
}

// Leaves raceAfterAd_ alone, so closing an interstitial shown from here does not in itself start a
// race.
void mainmenuescript::showad() {
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        engine().ads().placements().Show();
}

// Tries the rewarded unit first, then the rewarded placement. With neither ready it goes to the
// garage, says so and asks for a new load, so that a later press may succeed.
void mainmenuescript::showvideoad() {
    PlacementAdNetwork& net = engine().ads().placements();
    // Asks the network directly as well as relying on OnPlacementReady; this line only raises the
    // flag and never lowers it.
    if (net.IsReady(myPlacementId)) placementready = true;
    if (rewardedAd && rewardedAd->IsLoaded()) {
        givereward = true;
        rewardedAd->Show();
        return;
    }
    if (!placementready) {
        opengarage();
        adnotification->SetActive(true);
        if (rewardedAd) rewardedAd->LoadAd({});
        adbuttontest->text = menurules::kTryAgain;
        adinfotext->text = menurules::kAdNotLoaded;
        return;
    }
    givereward = true;
    net.Show(myPlacementId);
    placementready = false;
}

void mainmenuescript::AdMessage(const char* button, const std::string& info) {
    opengarage();
    adnotification->SetActive(true);
    if (rewardedAd) rewardedAd->LoadAd({});
    adbuttontest->text = button;
    adinfotext->text = info;
}

// Adds videoreward to the stored money: 2000 with a reward of 5000 becomes 7000. The sum grows
// only after the save succeeds.
void mainmenuescript::Pay() {
    givereward = false;
    opengarage();
    SaveStore& save = engine().save();
    if (!save.SaveFloat(savekey::kMoney,
                        save.LoadFloat(savekey::kMoney) + static_cast<float>(videoreward))) {
        // Not paid: the same sum is offered again, and the store's notice says why.
        dispdate();
        return;
    }
    // Kept apart from videoreward until the message is built, because the text needs both the sum
    // just paid and the next one.
    int next = menurules::NextVideoReward(videoreward);
    AdMessage(menurules::kAddMore, menurules::VideoRewardText(videoreward, next));
    videoreward = next;
    dispdate();
}

void mainmenuescript::OnPlacementReady(const std::string& id) {
    if (id == myPlacementId) placementready = true;
}

void mainmenuescript::OnPlacementError(const std::string&) {}

void mainmenuescript::OnPlacementStarted(const std::string&) {}

// A failed or skipped placement pays nothing and only shows its message; a finished one pays if
// givereward is still set.
void mainmenuescript::OnPlacementFinished(const std::string&, ShowResult result) {
    if (result == ShowResult::Failed || result == ShowResult::Skipped) {
        AdMessage(menurules::kTryAgain,
                  result == ShowResult::Skipped ? menurules::kAdSkipped : menurules::kAdNotLoaded);
    } else if (givereward) {
        Pay();
    }
}

}  // namespace dustrun
