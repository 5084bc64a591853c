/*
 * Loads a banner, an interstitial and a rewarded video at Start, then replaces spent ads and times
 * the interstitial from PhysicsStep. Ad callbacks raise renew flags rather than rebuild the ad
 * they belong to; the next PhysicsStep clears each flag and makes the new request. The rewarded
 * video plays when showad is called, and its reward goes to the driftmap.
 */
#include "ads/adscript.h"

#include <string>

#include "drift/driftmap.h"
#include "platform/ads/ad_services.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace dustrun {
namespace {

constexpr const char* kNoNetwork = "Check your internet connection !";

}  // namespace

float ADSCRIPT::Now() const { return static_cast<float>(scene().time().Now()); }

void ADSCRIPT::Start() {
    nextinter = Now() + interdelay;
    initialised_ = engine().ads().units().Initialize([](const std::vector<AdapterStatus>& all) {
        for (const AdapterStatus& a : all)
            DebugLog::Write(
                "Adapter: " + a.name +
                (a.state == AdapterStatus::State::Ready ? " is initialized." : " not ready."));
    });
    // These requests do not wait for the adapter report, which only writes to the log.
    RequestBanner();
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

void ADSCRIPT::RequestBanner() {
    AdServices& ads = engine().ads();
    bannerView_ = ads.units().CreateBanner(ads.config().units.menuBanner, AdSize::Banner,
                                           AdPosition::TopLeft);
    bannerView_->LoadAd(AdRequest{});
    bannerView_->Show();  // a loaded banner shows on the network's own; ours waits to be asked
}

void ADSCRIPT::RequestInterstitial() {
    AdServices& ads = engine().ads();
    interstitial_ = ads.units().CreateInterstitial(ads.config().units.menuInterstitial);
    interstitial_->OnAdClosed = [this] {
        renewInterstitial_ = true;
        // Counted from the close: with the default 180, an ad closed at 200 s makes the next due
        // after 380 s.
        nextinter = Now() + interdelay;
    };
    interstitial_->LoadAd(AdRequest{});
}

void ADSCRIPT::CreateAndLoadRewardedAd() {
    AdServices& ads = engine().ads();
    rewardedAd_ = ads.units().CreateRewarded(ads.config().units.menuRewarded);
    rewardedAd_->OnAdFailedToShow = [this](const std::string&) { rewardtext->text = kNoNetwork; };
    rewardedAd_->OnUserEarnedReward = [this](const AdReward&) {
        // Earning and closing set the same flag, so both arriving before the next step cause one
        // reload.
        renewRewarded_ = true;
        if (auto* drift = Find<driftmap>()) drift->doublereward();
    };
    rewardedAd_->OnAdClosed = [this] { renewRewarded_ = true; };
    rewardedAd_->LoadAd(AdRequest{});
}

void ADSCRIPT::showad() {
    if (!showads) return;
    if (rewardedAd_ && rewardedAd_->IsLoaded()) {
        rewardedAd_->Show();
        return;
    }
    // Nothing is ready: this call shows the message and requests a fresh video for a later one.
    rewardtext->text = kNoNetwork;
    CreateAndLoadRewardedAd();
}

void ADSCRIPT::PhysicsStep() {
    if (renewRewarded_) {
        renewRewarded_ = false;
        CreateAndLoadRewardedAd();
    }
    if (renewInterstitial_) {
        renewInterstitial_ = false;
        RequestInterstitial();
    }
    if (Now() <= nextinter) return;
    if (interstitial_ && interstitial_->IsLoaded()) {
        interstitial_->Show();  // the next time is set when it closes
    } else {
        RequestInterstitial();
        // A miss at 190 s puts the next try after 100190 s.
        nextinter = Now() + kGiveUp;
    }
}

void ADSCRIPT::OnDestroy() {
    if (bannerView_) bannerView_->Hide();
}

}  // namespace dustrun
