#pragma once
// The unit-based ad network: banners, interstitials and rewarded videos, each from an ad unit
// named by an identifier. The owner holds the only reference to each ad object; destroying it
// drops whatever notification is still on its way. Every notification arrives on the game
// thread, between frames, never inside a call of the owner.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"

namespace dustrun {

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // A banner shown before it has loaded appears once it loads.
    virtual void Show() = 0;
    virtual void Hide() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Loaded and not yet shown: an interstitial is shown once and then must load again.
    virtual bool IsLoaded() const = 0;
    // Ignored unless loaded; a second Show while it is open is ignored too.
    virtual void Show() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdClosed;
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Not loaded: OnAdFailedToShow.
    virtual void Show() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    // Only when the video was watched to the end; it comes before OnAdClosed.
    std::function<void(const AdReward& reward)> OnUserEarnedReward;
    std::function<void(const std::string& message)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;
};

class UnitAdNetwork {
  public:
    using InitComplete = std::function<void(const std::vector<AdapterStatus>& adapters)>;
    virtual ~UnitAdNetwork() = default;

    // `done` (may be empty) is called once with every adapter's state, unless the returned
    // handle is dropped first.
    [[nodiscard]] virtual AdCallbackHandle Initialize(InitComplete done) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
};

}  // namespace dustrun
