#include "level/level_ads.h"

#include <string>

#include "level/levelmanagerscript.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"

namespace dustrun {

void LevelAds::SetUp() {
    level_.interstitialtime = static_cast<float>(level_.Now()) + kFirstInterstitial;
}

void LevelAds::TearDown() {}

void LevelAds::RequestBanner() {}

void LevelAds::ShowInterstitial() {}

void LevelAds::FreeRoamTiming() {
    const float now = static_cast<float>(level_.Now());
    if (now <= level_.interstitialtime) return;
    level_.interstitialtime = now + kInterstitialEvery;
    ShowInterstitial();
}

void LevelAds::ReloadRewardedIfNeeded() {}

void LevelAds::ShowVideoAd() {
    if (level_.addone) return;
    level_.placementready = false;
    level_.addone = true;
    level_.givereward = true;
}

void LevelAds::Double() {
    SaveStore& save = level_.engine().save();
    const int prize = save.LoadInt(savekey::kWinAmount);
    if (level_.rewardtext) level_.rewardtext->text = "Your reward is doubled !";
    if (level_.winamount) level_.winamount->text = std::to_string(2 * prize);
    save.SaveFloat(savekey::kMoney, save.LoadFloat(savekey::kMoney) + static_cast<float>(prize));
}

}  // namespace dustrun
