#pragma once
// The open map's advertising: the level's banner (free roam only, falling back to the placement
// network's banner), interstitials on a timer in free roam and on resume and exit, and the end
// panel's rewarded video, which doubles the prize once per level. The unit-based network comes
// first; the placement network is the fallback.
#include <memory>
#include <string>

#include "platform/ads/placement_ad_network.h"
#include "platform/ads/unit_ad_network.h"
#include "platform/core/routine.h"

namespace dustrun {

class levelmanagerscript;

class LevelAds : public PlacementListener {
  public:
    explicit LevelAds(levelmanagerscript& level) : level_(level) {}

    void SetUp();
    void TearDown();
    void RequestBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void FreeRoamTiming();
    void ReloadRewardedIfNeeded();
    void ShowVideoAd();
    // Pays the prize just won a second time.
    void Double();

    // ---- placement network notifications ----
    void OnPlacementReady(const std::string& placementId) override;
    void OnPlacementError(const std::string& message) override;
    void OnPlacementStarted(const std::string& placementId) override;
    void OnPlacementFinished(const std::string& placementId, ShowResult result) override;

    BannerView* bannerView() const { return bannerView_.get(); }
    InterstitialAd* interstitial() const { return interstitial_.get(); }
    RewardedAd* rewardedAd() const { return rewardedAd_.get(); }

    static constexpr float kFirstInterstitial = 250.0f;  // game-seconds after the start or a close
    static constexpr float kInterstitialEvery = 240.0f;  // game-seconds

  private:
    void banerOnAdFailedToLoad();
    Routine ShowBannerWhenReady();

    levelmanagerscript& level_;
    std::unique_ptr<BannerView> bannerView_;
    std::unique_ptr<InterstitialAd> interstitial_;
    std::unique_ptr<RewardedAd> rewardedAd_;
    ListenerRegistration listening_;
    AdCallbackHandle initialised_;
};

}  // namespace dustrun
