/*
 * Runs the level's ads over two networks and pays the rewarded video's second prize. SetUp has to
 * come first: it registers for the placement network's notifications and creates the interstitial
 * and the rewarded ad that the later calls use. Showing an ad tries the unit-based one and turns
 * to the placement network if that is not loaded. The state shared with the level lives in the
 * level's public fields: `addone` limits the videos, `givereward` marks a reward still owed, and
 * `interstitialtime` holds the time of the next free-roam interstitial.
 */
#include "level/level_ads.h"

#include <string>

#include "level/levelmanagerscript.h"
#include "platform/ads/ad_services.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"

namespace dustrun {
namespace {

constexpr double kBannerPoll = 0.5;  // s between looks at the fallback banner

}  // namespace

void LevelAds::SetUp() {
    AdServices& ads = level_.engine().ads();
    level_.gameId = ads.config().placementGameId;
    // Registered before the network is initialised, so a notification raised during the calls
    // below already has a listener.
    listening_ = ads.placements().AddListener(*this);
    ads.placements().Initialize(level_.gameId, level_.testMode);
    ads.placements().Load(level_.myPlacementId);
    ads.placements().LoadBanner(level_.placementId);
    initialised_ = ads.units().Initialize(nullptr);
    level_.interstitialtime = static_cast<float>(level_.Now()) + kFirstInterstitial;
    RequestInterstitial();
    rewardedAd_ = ads.units().CreateRewarded(ads.config().units.levelRewarded);
    rewardedAd_->LoadAd(AdRequest{});
    rewardedAd_->OnUserEarnedReward = [this](const AdReward&) {
        if (!level_.givereward) return;
        // Cleared before paying, so a repeated reward callback finds nothing owed and pays
        // nothing.
        level_.givereward = false;
        Double();
    };
}

void LevelAds::TearDown() {
    if (bannerView_) bannerView_->Hide();
    listening_.Reset();
}

void LevelAds::RequestBanner() {
    AdServices& ads = level_.engine().ads();
    bannerView_ = ads.units().CreateBanner(ads.config().units.levelBanner, AdSize::Banner,
                                           AdPosition::TopLeft);
    // Set before LoadAd, so a load that fails at once still reaches the fallback.
    bannerView_->OnAdFailedToLoad = [this](const std::string&) { banerOnAdFailedToLoad(); };
    bannerView_->LoadAd(AdRequest{});
    bannerView_->Show();  // a loaded banner shows on the network's own; ours waits to be asked
}

void LevelAds::banerOnAdFailedToLoad() {
    PlacementAdNetwork& placements = level_.engine().ads().placements();
    placements.SetBannerPosition(AdPosition::TopLeft);
    placements.ShowBanner(level_.placementId);
    // The call above may come before the banner has loaded; the routine asks again once the
    // network reports it ready.
    level_.scene().StartRoutine(level_, ShowBannerWhenReady());
}

Routine LevelAds::ShowBannerWhenReady() {
    PlacementAdNetwork& placements = level_.engine().ads().placements();
    while (!placements.IsReady(level_.placementId)) co_await WaitRealSeconds(kBannerPoll);
    placements.ShowBanner(level_.placementId);
}

void LevelAds::RequestInterstitial() {
    AdServices& ads = level_.engine().ads();
    interstitial_ = ads.units().CreateInterstitial(ads.config().units.levelInterstitial);
    interstitial_->OnAdClosed = [this] {
        RequestInterstitial();
        // Counted from the close, replacing the time FreeRoamTiming set at the showing: an ad
        // closed at 300 s puts the next one after 550 s.
        level_.interstitialtime = static_cast<float>(level_.Now()) + kFirstInterstitial;
    };
    interstitial_->LoadAd(AdRequest{});
}

void LevelAds::ShowInterstitial() {
    if (interstitial_ && interstitial_->IsLoaded())
        interstitial_->Show();
    else
        level_.engine().ads().placements().Show();
}

void LevelAds::FreeRoamTiming() {
    const float now = static_cast<float>(level_.Now());
    if (now <= level_.interstitialtime) return;
    // Moved on before showing, so the next frame does not ask again: an ad due at 250 s and shown
    // at 251 s sets 491 s.
    level_.interstitialtime = now + kInterstitialEvery;
    ShowInterstitial();
}

void LevelAds::ReloadRewardedIfNeeded() {
    if (rewardedAd_ && !rewardedAd_->IsLoaded()) rewardedAd_->LoadAd(AdRequest{});
}

void LevelAds::ShowVideoAd() {
    if (level_.addone) return;  // one video per level
    PlacementAdNetwork& placements = level_.engine().ads().placements();
    level_.placementready = false;
    level_.addone = true;
    // The one video of the level is asked for: the button would do nothing from now on.
    if (level_.doublebutton) level_.doublebutton->interactable = false;
    // Read before either network shows anything; it decides below whether the player is told that
    // no video could be loaded.
    level_.placementready = placements.IsReady(level_.myPlacementId);
    // Has to be set before either Show, since the callbacks of both networks pay only while it is
    // set.
    level_.givereward = true;
    if (rewardedAd_ && rewardedAd_->IsLoaded()) {
        rewardedAd_->Show();
        return;
    }
    placements.Show(level_.myPlacementId);
    if (!level_.placementready) level_.rewardtext->text = "Ad. cant be loaded due to network issue";
}

void LevelAds::OnPlacementReady(const std::string&) {
    // The notice can concern another placement, such as the banner's, so the rewarded one is asked
    // for directly.
    if (level_.engine().ads().placements().IsReady(level_.myPlacementId))
        level_.placementready = true;
}

void LevelAds::OnPlacementError(const std::string&) {}

void LevelAds::OnPlacementStarted(const std::string&) {
    // A placement video pays as it starts; a skip later only changes the text.
    if (!level_.givereward) return;
    // Clearing it here also keeps OnPlacementFinished from paying the same video again.
    level_.givereward = false;
    Double();
}

void LevelAds::OnPlacementFinished(const std::string&, ShowResult result) {
    if (result == ShowResult::Skipped) level_.rewardtext->text = "You skipped the Ad";
    if (result == ShowResult::Finished && level_.givereward) Double();
}

void LevelAds::Double() {
    SaveStore& save = level_.engine().save();
    // The payout has already added this amount once. With a prize of 500 and 1200 in the purse,
    // the purse becomes 1700 and the panel shows 1000.
    const int prize = save.LoadInt(savekey::kWinAmount);
    // Announced only once paid; the store's notice says why it was not.
    if (!save.SaveFloat(savekey::kMoney,
                        save.LoadFloat(savekey::kMoney) + static_cast<float>(prize)))
        return;
    level_.rewardtext->text = "Your reward is doubled !";
    level_.winamount->text = std::to_string(2 * prize);
}

}  // namespace dustrun
