#pragma once
// The open map's advertising: the level's banner (free roam only), interstitials on a timer in
// free roam and on resume and exit, and the end panel's rewarded video that doubles the prize
// once per level.
namespace dustrun {

class levelmanagerscript;

class LevelAds {
  public:
    explicit LevelAds(levelmanagerscript& level) : level_(level) {}

    void SetUp();
    void TearDown();
    void RequestBanner();
    void ShowInterstitial();
    void FreeRoamTiming();
    void ReloadRewardedIfNeeded();
    void ShowVideoAd();
    // Pays the prize just won a second time.
    void Double();

    static constexpr float kFirstInterstitial = 250.0f;  // game-seconds after the start
    static constexpr float kInterstitialEvery = 240.0f;  // game-seconds

  private:
    levelmanagerscript& level_;
};

}  // namespace dustrun
