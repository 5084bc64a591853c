#pragma once
// The drift map's advertising, beside the drift scorer: a banner, an interstitial every
// `interdelay` seconds (given up for the visit when none has loaded in time), and a rewarded
// video that pays the drift money since the last doubling once more, as often as the player
// watches one.
#include <memory>

#include "platform/ads/unit_ad_network.h"
#include "platform/core/component.h"

namespace dustrun {

class Text;

class ADSCRIPT : public Component {
  public:
    float interdelay = 180.0f;  // designer: game-seconds between interstitials
    float nextinter = 0.0f;     // game clock, s: the next interstitial
    Ref<Text> rewardtext;       // designer
    bool showads = true;

    void showad();

    void Start() override;
    void PhysicsStep() override;
    void OnDestroy() override;

    BannerView* bannerView() const { return bannerView_.get(); }
    InterstitialAd* interstitial() const { return interstitial_.get(); }
    RewardedAd* rewardedAd() const { return rewardedAd_.get(); }

    static constexpr float kGiveUp = 100000.0f;  // s: no interstitial loaded ends them

  private:
    void RequestBanner();
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    float Now() const;

    std::unique_ptr<BannerView> bannerView_;
    std::unique_ptr<InterstitialAd> interstitial_;
    std::unique_ptr<RewardedAd> rewardedAd_;
    AdCallbackHandle initialised_;
    // An ad object is replaced after its own notification has returned, not inside it.
    bool renewRewarded_ = false;
    bool renewInterstitial_ = false;
};

}  // namespace dustrun
