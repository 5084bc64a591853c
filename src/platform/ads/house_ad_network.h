#pragma once
// An ad network that works offline: it serves the game's own "house" ads through both client
// interfaces. A load completes after a delay and fills with a configurable chance (0 never
// fills); an interstitial is a full-screen overlay with a countdown and then a close button; a
// rewarded video has a skip button and pays only when watched to the end; banners are strips at
// their corner. Interstitials are paced: within interstitialGapSeconds of the last one shown, a
// show is answered at once as a closed ad, with nothing on screen. Scripted mode (scenarios) keeps
// every load pending and every overlay open until Answer() says how it ends, so a test decides each
// outcome (and paces nothing).
//
// Notifications are queued and delivered by Deliver(), which the engine runs on the game thread
// at the start of each frame (and Answer runs at once). An ad object destroyed by its owner
// takes its queued notifications with it; an overlay it opened stays until closed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/placement_ad_network.h"
#include "platform/ads/unit_ad_network.h"
#include "platform/core/math.h"

namespace dustrun {

namespace house {
struct UnitSlot;
}

struct HouseAdSettings {
    double loadDelaySeconds = 1.5;     // real seconds from a load request to its answer, >= 0
    double fillRate = 1.0;             // chance that a load fills, 0 (never) .. 1 (always)
    double interstitialSeconds = 5.0;  // countdown before an interstitial can be closed
    double rewardedSeconds = 15.0;     // length of a rewarded video
    // Real seconds of play after an interstitial (or the placements' default full-screen ad)
    // opens during which another is not shown: the request is answered as a closed ad. 0 shows
    // every one asked for. Rewarded videos, which the player asks for, are never held back.
    double interstitialGapSeconds = 0.0;
};

// What the overlay shows while an ad is open.
struct HouseAdOverlay {
    bool rewarded = false;  // a video that pays when watched to the end
    std::string source;     // unit identifier or placement name
    std::string headline;   // the house ad's own text
    std::string body;
    double elapsed = 0.0;   // real seconds shown
    double length = 0.0;    // countdown length, real seconds
    bool canClose = false;  // the countdown is over
    bool canSkip = false;   // a rewarded video not yet watched to the end
    double remaining() const { return elapsed < length ? length - elapsed : 0.0; }
};

struct HouseBannerStrip {
    AdPosition position = AdPosition::Bottom;
    std::string source;  // unit identifier or placement name
    std::string text;
};

class HouseAdNetwork final : public UnitAdNetwork, public PlacementAdNetwork {
  public:
    explicit HouseAdNetwork(HouseAdSettings settings = {}, std::uint64_t seed = 1);
    ~HouseAdNetwork() override;

    void SetScripted(bool scripted) { scripted_ = scripted; }
    bool scripted() const { return scripted_; }
    const HouseAdSettings& settings() const { return settings_; }

    // Advances loads and the open overlay by `realDt` real seconds (not in scripted mode).
    void Tick(double realDt);
    // Runs every queued notification (those queued meanwhile wait for the next call).
    void Deliver();

    // ---- what is on screen ----
    const HouseAdOverlay* overlay() const;
    std::vector<HouseBannerStrip> VisibleBanners() const;
    // The overlay's buttons; ignored when not offered.
    void PressClose();
    void PressSkip();

    // Scripted answers: "loaded" or "failed" answers every pending load (or "failed" makes the
    // open ad fail to show); "closed", "skipped", "earned" and "finished" end the open ad
    // (closed: an interstitial runs out, a video is left early; earned and finished: watched to
    // the end). Notifications are delivered before it returns. Empty text, or why not.
    std::string Answer(std::string_view answer);

    // ---- UnitAdNetwork ----
    AdCallbackHandle Initialize(InitComplete done) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;

    // ---- PlacementAdNetwork ----
    ListenerRegistration AddListener(PlacementListener& listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return placementsStarted_; }
    void Load(const std::string& placementId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show() override;
    void Show(const std::string& placementId) override;
    void LoadBanner(const std::string& placementId) override;
    void SetBannerPosition(AdPosition position) override;
    void ShowBanner(const std::string& placementId) override;
    void HideBanner() override;

    struct Impl;

  private:
    std::shared_ptr<house::UnitSlot> NewSlot(int kind, const std::string& unitId,
                                             AdPosition position);
    std::shared_ptr<Impl> impl_;
    HouseAdSettings settings_;
    bool scripted_ = false;
    bool placementsStarted_ = false;
};

}  // namespace dustrun
