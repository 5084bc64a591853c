/*
 * Runs the house ad network on hand-fed time and checks what the player would see and which
 * notifications reach the owner of an ad. Tick moves loading and showing forward, while
 * notifications queue up until Deliver hands them out, so a test can look at the state between the
 * two. Ads come in two forms sharing one overlay: unit objects with their own callbacks, and named
 * placements that report to a listener. In scripted mode Answer, not time, decides each outcome.
 */
#include "platform/ads/house_ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dustrun {
namespace {

// Short, distinct times keep the tests readable: 1 s to load, 2 s for an interstitial, 3 s for a
// rewarded ad. A fill rate of 1 or 0 leaves nothing to chance.
HouseAdSettings Quick(double fill = 1.0) {
    HouseAdSettings s;
    s.loadDelaySeconds = 1.0;
    s.fillRate = fill;
    s.interstitialSeconds = 2.0;
    s.rewardedSeconds = 3.0;
    return s;
}

// Steps time in tenths of a second, delivering after each one, so callbacks due on the way have
// run on return. The 0.5 rounds the step count, as a product just under a whole number would lose
// a step. Callers pass 0.1 s more than the time they wait for, because ten additions of 0.1 in
// double fall just short of 1.0.
void Pass(HouseAdNetwork& n, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
        n.Tick(0.1);
        n.Deliver();
    }
}

// Writes the notifications as lines of text in order of arrival, so one comparison checks both
// content and order.
struct Log : PlacementListener {
    std::vector<std::string> lines;
    void OnPlacementReady(const std::string& id) override { lines.push_back("ready " + id); }
    void OnPlacementError(const std::string&) override { lines.push_back("error"); }
    void OnPlacementStarted(const std::string& id) override { lines.push_back("started " + id); }
    void OnPlacementFinished(const std::string& id, ShowResult r) override {
        lines.push_back("finished " + id + " " + ShowResultName(r));
    }
};

TEST(HouseAdNetwork, LoadsAfterTheDelayAndFillsByTheFillRate) {
    for (double fill : {1.0, 0.0}) {
        HouseAdNetwork n(Quick(fill));
        auto ad = n.CreateInterstitial("unit");
        std::string got;
        ad->OnAdLoaded = [&] { got = "loaded"; };
        ad->OnAdFailedToLoad = [&](const std::string&) { got = "failed"; };
        ad->LoadAd({});
        Pass(n, 0.5);
        EXPECT_EQ(got, "");
        // 0.5 + 0.6 = 1.1 s in total, just past the 1 s load delay.
        Pass(n, 0.6);
        EXPECT_EQ(got, fill > 0 ? "loaded" : "failed");
        EXPECT_EQ(ad->IsLoaded(), fill > 0);
    }
}

TEST(HouseAdNetwork, InterstitialCountsDownThenClosesOnceAndMustLoadAgain) {
    HouseAdNetwork n(Quick());
    auto ad = n.CreateInterstitial("unit");
    int closed = 0;
    ad->OnAdClosed = [&] { ++closed; };
    ad->LoadAd({});
    Pass(n, 1.1);
    ad->Show();
    ad->Show();  // already open: ignored
    ASSERT_NE(n.overlay(), nullptr);
    EXPECT_FALSE(n.overlay()->rewarded);
    EXPECT_FALSE(n.overlay()->canClose);
    n.PressClose();  // not offered yet
    ASSERT_NE(n.overlay(), nullptr);
    Pass(n, 2.1);
    EXPECT_TRUE(n.overlay()->canClose);
    n.PressClose();
    // Closing takes the overlay away at once, but the owner hears of it only at the next Deliver.
    // The single close also shows that the second Show queued no other ad.
    EXPECT_EQ(n.overlay(), nullptr);
    EXPECT_EQ(closed, 0) << "notifications wait for the delivery";
    n.Deliver();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST(HouseAdNetwork, RewardedPaysOnlyWhenWatchedToTheEnd) {
    for (bool watch : {true, false}) {
        HouseAdNetwork n(Quick());
        auto ad = n.CreateRewarded("unit");
        std::vector<std::string> events;
        ad->OnUserEarnedReward = [&](const AdReward&) { events.push_back("earned"); };
        ad->OnAdClosed = [&] { events.push_back("closed"); };
        ad->LoadAd({});
        Pass(n, 1.1);
        ad->Show();
        ASSERT_TRUE(n.overlay() && n.overlay()->canSkip);
        if (watch) {
            Pass(n, 3.1);
            EXPECT_FALSE(n.overlay()->canSkip);
            n.PressClose();
        } else {
            n.PressSkip();
        }
        n.Deliver();
        std::vector<std::string> want = {"closed"};
        // The reward must come before the close, so an owner that settles up in OnAdClosed already
        // knows whether it was earned.
        if (watch) want.insert(want.begin(), "earned");
        EXPECT_EQ(events, want);
    }
}

TEST(HouseAdNetwork, NotificationsForADroppedOwnerAreDropped) {
    HouseAdNetwork n(Quick());
    int calls = 0;
    {
        auto ad = n.CreateInterstitial("unit");
        ad->OnAdLoaded = [&] { ++calls; };
        ad->OnAdClosed = [&] { ++calls; };
        ad->LoadAd({});
        Pass(n, 1.1);
        ad->Show();
    }  // the owner is gone while its ad is open
    ASSERT_NE(n.overlay(), nullptr) << "the overlay stays until closed";
    Pass(n, 2.1);
    n.PressClose();
    n.Deliver();
    EXPECT_EQ(calls, 1) << "only the load reached the owner";

    Log log;
    auto reg = n.AddListener(log);
    n.Initialize("game", false);
    n.Load("rewardedVideo");
    // The registration ends while the placement is still loading, so the ready notice comes due
    // with nobody to receive it.
    reg.Reset();
    Pass(n, 1.1);
    EXPECT_TRUE(log.lines.empty());
    {
        // The handle dies at the end of this block, before Deliver, and takes the pending
        // initialization callback with it; calls therefore stays at 1.
        AdCallbackHandle h = n.Initialize([&](const std::vector<AdapterStatus>&) { ++calls; });
    }
    n.Deliver();
    EXPECT_EQ(calls, 1);
}

TEST(HouseAdNetwork, PlacementsStartAndFinishAndFailWhenNotReady) {
    HouseAdNetwork n(Quick());
    Log log;
    auto reg = n.AddListener(log);
    n.Initialize("game", false);
    n.Load("rewardedVideo");
    n.Show("gamereward");  // never loaded
    Pass(n, 1.1);
    EXPECT_TRUE(n.IsReady("rewardedVideo"));
    EXPECT_TRUE(n.IsReady(PlacementAdNetwork::kDefaultPlacement));
    n.Show("rewardedVideo");
    n.PressSkip();
    n.Deliver();
    // The failure comes first because it needs no load time. "ready video" appears although only
    // rewardedVideo was requested: the default placement loads without a Load call.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "finished gamereward failed", "ready rewardedVideo", "ready video",
                             "started rewardedVideo", "finished rewardedVideo skipped"}));
    EXPECT_FALSE(n.IsReady("rewardedVideo"));
    Pass(n, 1.1);
    EXPECT_TRUE(n.IsReady("rewardedVideo")) << "a placement loads its next ad by itself";
}

TEST(HouseAdNetwork, BannersShowAtTheirCornerOnceLoaded) {
    HouseAdNetwork n(Quick());
    auto banner = n.CreateBanner("unit", AdSize::Banner, AdPosition::BottomLeft);
    banner->LoadAd({});
    // Show before the load has finished is remembered, and the banner appears by itself once
    // loaded.
    banner->Show();
    EXPECT_TRUE(n.VisibleBanners().empty());
    Pass(n, 1.1);
    ASSERT_EQ(n.VisibleBanners().size(), 1u);
    EXPECT_EQ(n.VisibleBanners()[0].position, AdPosition::BottomLeft);
    banner->Hide();
    n.SetBannerPosition(AdPosition::TopLeft);
    n.ShowBanner("homebanner");
    Pass(n, 1.1);
    // A count of one also proves that the hidden unit banner stayed hidden while the placement
    // banner came up.
    ASSERT_EQ(n.VisibleBanners().size(), 1u);
    EXPECT_EQ(n.VisibleBanners()[0].position, AdPosition::TopLeft);
    banner.reset();
    n.HideBanner();
    EXPECT_TRUE(n.VisibleBanners().empty());
}

TEST(HouseAdNetwork, ScriptedAnswersDecideEveryOutcome) {
    HouseAdNetwork n(Quick());
    n.SetScripted(true);
    auto ad = n.CreateRewarded("unit");
    std::vector<std::string> events;
    ad->OnAdLoaded = [&] { events.push_back("loaded"); };
    ad->OnUserEarnedReward = [&](const AdReward&) { events.push_back("earned"); };
    ad->OnAdFailedToShow = [&](const std::string&) { events.push_back("failed to show"); };
    ad->OnAdClosed = [&] { events.push_back("closed"); };
    // Answer returns an empty string when it was applied, otherwise the reason it could not be.
    EXPECT_EQ(n.Answer("closed"), "no ad is open");
    EXPECT_EQ(n.Answer("loaded"), "no ad is loading");
    ad->LoadAd({});
    Pass(n, 10.0);
    EXPECT_FALSE(ad->IsLoaded()) << "time does not answer in scripted mode";
    EXPECT_EQ(n.Answer("loaded"), "");
    ad->Show();
    // One "earned" answer ends the ad: it yields both the reward and the close, leaving the ad to
    // be loaded again. No Deliver call is needed for the events to arrive.
    EXPECT_EQ(n.Answer("earned"), "");
    ad->LoadAd({});
    n.Answer("loaded");
    ad->Show();
    EXPECT_EQ(n.Answer("failed"), "");
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded", "earned", "closed", "loaded", "failed to show"}));
    EXPECT_NE(n.Answer("maybe"), "");
}

// Within the gap after an interstitial opened, the next request (unit or the placements'
// default ad) is answered at once as a closed ad, with nothing shown; rewarded videos are not
// held back; after the gap they show again. Scripted mode paces nothing.
TEST(HouseAdNetwork, InterstitialsArePacedByTheGap) {
    for (bool scripted : {false, true}) {
        HouseAdSettings settings = Quick();
        settings.interstitialGapSeconds = 30.0;
        HouseAdNetwork n(settings);
        Log log;
        auto listening = n.AddListener(log);
        n.Initialize("game", false);
        auto ad = n.CreateInterstitial("unit");
        int closed = 0;
        ad->OnAdClosed = [&] { ++closed; };
        // Time does not finish a load in scripted mode, so the mode is switched off for the wait
        // and back on after it. The first call is also what turns scripting on for that round. The
        // ASSERT leaves only this lambda, not the test.
        auto load = [&] {
            ad->LoadAd({});
            if (scripted) n.SetScripted(false);
            Pass(n, 1.1);
            if (scripted) n.SetScripted(true);
            ASSERT_TRUE(ad->IsLoaded());
        };
        auto show = [&] {  // shows, and says whether it stayed on screen
            ad->Show();
            // Read before closing, since both ways of closing remove the overlay. A paced ad never
            // sets it, and its close notification comes from the Deliver below.
            bool shown = n.overlay() != nullptr;
            if (shown) scripted ? (void)n.Answer("closed") : (Pass(n, 2.1), n.PressClose());
            n.Deliver();
            return shown;
        };
        load();
        EXPECT_TRUE(show());
        EXPECT_EQ(closed, 1);
        load();
        // By the next show 2.1 + 1.1 + 10 = 13.2 s have passed since the first ad opened, well
        // within the 30 s gap.
        Pass(n, 10.0);
        EXPECT_EQ(show(), scripted) << "10 s after the first";
        EXPECT_EQ(closed, 2) << "answered as closed either way";
        EXPECT_FALSE(ad->IsLoaded()) << "the paced ad is used up, as a closed one";
        if (scripted) continue;

        n.Show();  // the placements' default full-screen ad, paced alike
        EXPECT_EQ(n.overlay(), nullptr);
        n.Deliver();
        EXPECT_EQ(log.lines.back(), "finished video finished");
        auto video = n.CreateRewarded("videos");
        video->LoadAd({});
        Pass(n, 1.1);
        video->Show();
        EXPECT_NE(n.overlay(), nullptr) << "a video the player asked for";
        Pass(n, 3.1);
        n.PressClose();
        Pass(n, 20.0);  // past the gap: 30 s since the first opened
        // This show comes about 38.5 s after the first opening, but only about 25 s after the
        // paced request and 24 s after the video opened. It therefore also proves that neither of
        // those restarts the gap.
        load();
        EXPECT_TRUE(show());
    }
}

}  // namespace
}  // namespace dustrun
