// The race end and its pay-out; pause, resume and leaving for the menu.
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "level/level_ads.h"
#include "level/levelmanagerscript.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"
#include "platform/services/level_platform.h"
#include "platform/ui/text.h"
#include "profile/build_index.h"
#include "profile/prizes.h"
#include "profile/save_keys.h"
#include "race/race_rules.h"

namespace dustrun {
namespace {

constexpr float kResumeInterstitialDelay = 240.0f;  // game-seconds

}  // namespace

// Only the driving buttons go here; the level is not marked as ended until RaceEnded.
void levelmanagerscript::RaceDecided(RaceKind) { carcanvas->SetActive(false); }

void levelmanagerscript::RaceEnded(const RaceResult& result) { End(&result); }

void levelmanagerscript::endrace(bool victory, const std::string& racetype, float completetime,
                                 int place) {
    const std::optional<RaceKind> kind = RaceKindFromText(racetype);
    // An unknown word still has to close the race, so End is called without a result.
    if (!kind) return End(nullptr);
    const RaceResult result{*kind, victory, completetime, place};
    End(&result);
}

// The one way out for every race end, whether a finish line or endrace() reports it. It swaps the
// panels first and then hands over to the mode's own method, which writes the texts and pays.
void levelmanagerscript::End(const RaceResult* result) {
    // Done before the check below, so even a repeated report gives an unloaded rewarded video
    // another chance to load.
    ads_->ReloadRewardedIfNeeded();
    if (raceended) return;
    // Set before anything is paid, so a second report of the same race stops at the check above.
    raceended = true;
    levelcanvas->SetActive(false);
    carcanvas->SetActive(false);
    wincanvas->SetActive(true);
    resumebutton->SetActive(false);
    raceendobject->SetActive(true);
    // Read before the mode's method runs, because those methods may store a smaller prize under
    // the same key.
    const int offered = engine().save().LoadInt(savekey::kWinAmount);
    if (!result) return;
    switch (result->kind) {
        case RaceKind::Lap:
            EndLap(result->position, offered);
            break;
        case RaceKind::Rally:
            EndRally(result->victory, result->completetime);
            break;
        case RaceKind::SingleLap:
            EndSingleLap(result->victory, offered);
            break;
    }
}

void levelmanagerscript::endracetext(const std::string& args) {
    std::istringstream words(args);
    std::string victory, racetype, time, place, extra;
    // Missing words stay empty and fail the checks below; `extra` is there to catch a fifth word.
    // "true rally 1.5 0" gives a won rally with time 1.5 and position 0.
    words >> victory >> racetype >> time >> place >> extra;
    float completetime = 0.0f;
    int position = 0;
    const auto number = [](const std::string& text, auto& value) {
        if constexpr (std::is_floating_point_v<std::decay_t<decltype(value)>>) {
            return ParseNumber(text, value);
        } else {
            const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole word must be a number: "3x" stops at the x, before the end of the text,
            // and is refused.
            return r.ec == std::errc() && r.ptr == text.data() + text.size();
        }
    };
    // The finite check keeps an infinite or undefined time from being compared with the best time
    // or saved as one.
    if ((victory != "true" && victory != "false") || racetype.empty() || !extra.empty() ||
        !number(time, completetime) || !std::isfinite(completetime) || !number(place, position)) {
        DebugLog::Write(
            "endracetext wants \"victory racetype completetime position\" (as in "
            "\"true rally 1.5 0\"), found \"" +
            args + "\"; no race ended");
        return;
    }
    endrace(victory == "true", racetype, completetime, position);
}

// Adds the prize to a transaction the caller has already filled, so this must be the last step of
// a payout: whatever is set after the commit here is not part of it.
void levelmanagerscript::Pay(SaveTransaction& payout, int prize) {
    SaveStore& save = engine().save();
    payout.SetFloat(savekey::kMoney, save.LoadFloat(savekey::kMoney) + static_cast<float>(prize));
    // The win, the prize and the best time reach the disk together or not at all; the panel
    // shows what was paid, and the store's notice says why nothing was. An unpaid prize has
    // nothing to double.
    const bool paid = payout.Commit();
    winamount->text = std::to_string(paid ? prize : 0);
    if (!paid) raceendobject->SetActive(false);
}

// Ends the lap race by place. A place without a prize returns before any transaction is opened, so
// nothing is saved for it.
void levelmanagerscript::EndLap(int place, int offered) {
    SaveStore& save = engine().save();
    winmessage->text = "You finished - " + std::to_string(place) + " pos";
    rallytime->text = "+Rs." + std::to_string(save.LoadInt(savekey::kBonus)) + " bonus";
    lapcamera->SetActive(true);
    const int prize = racerules::LapPlacePrize(place, offered);
    if (prize < 0) return;  // places below fifth pay nothing
    SaveTransaction payout(save);
    // A first place counts as a win, which later raises the opponents' level. The other paid
    // places store their own prize, since LevelAds::Double reads that key to know what to pay
    // again.
    if (place == 1)
        payout.SetInt(savekey::kRaceWins, OneMoreWin(save.LoadInt(savekey::kRaceWins)));
    else
        payout.SetInt(savekey::kWinAmount, prize);
    Pay(payout, prize);
    // The time scale stays: the race goes on behind the panel.
}

void levelmanagerscript::EndRally(bool victory, float t) {
    SaveStore& save = engine().save();
    SaveTransaction payout(save);
    if (victory) {
        // The old best is read before the new time is entered, as RallyPrize needs it for
        // comparison and reports through `newBest` whether it was beaten.
        const float best = save.LoadFloat(savekey::kRallyTime);
        winmessage->text = "You finished in " + racerules::General(t) + " minutes";
        rallytime->text = "Current Best time - " + racerules::General(best) + " minuits";
        bool newBest = false;
        const int prize = racerules::RallyPrize(t, best, newBest);
        if (newBest) {
            winmessage->text = "New Best time- " + racerules::General(t) + " minutes";
            // Only entered in the transaction; the saved best time changes when Pay commits.
            payout.SetFloat(savekey::kRallyTime, t);
        }
        payout.SetInt(savekey::kWinAmount, prize);
        Pay(payout, prize);
    } else {
        winmessage->text = "Times Up !";
        // Running out of time pays a fixed prize, and it is stored as well so that the video
        // doubles this amount and not the one on offer before.
        payout.SetInt(savekey::kWinAmount, racerules::kRallyTimeUpPrize);
        Pay(payout, racerules::kRallyTimeUpPrize);
    }
    engine().time().timeScale = 0.0f;
}

// Ends the race against the single opponent. A win pays the full offer, which is already the
// stored amount, so only the win count is entered; a loss stores its smaller prize.
void levelmanagerscript::EndSingleLap(bool victory, int offered) {
    SaveStore& save = engine().save();
    SaveTransaction payout(save);
    int prize = offered;
    if (victory) {
        winmessage->text = "YOu Finished 1st !";
        payout.SetInt(savekey::kRaceWins, OneMoreWin(save.LoadInt(savekey::kRaceWins)));
    } else {
        // Whole-number division drops the remainder: an offer of 1000 pays 166.
        prize = offered / 6;
        payout.SetInt(savekey::kWinAmount, prize);
        winmessage->text = "You Finished 2nd";
    }
    Pay(payout, prize);
    engine().time().timeScale = 0.0f;
}

// Borrows the end panel, so the texts and the object that belong to a result are cleared or
// hidden. LevelDesktopKeys takes an active `wincanvas` before the race end as the sign that the
// game is paused.
void levelmanagerscript::pause() {
    wincanvas->SetActive(true);
    winmessage->text = "Game Paused";
    resumebutton->SetActive(true);
    levelplatform::SetListenerPaused(engine(), true);
    engine().time().timeScale = 0.0f;
    winamount->text = "";
    rallytime->text = "";
    raceendobject->SetActive(false);
    // The panel is see-through; a countdown digit standing behind it reads as part of it.
    countdown->object().SetActive(false);
}

void levelmanagerscript::resume() {
    // Moves the free-roam timer on because an interstitial is shown below anyway: resuming at 600
    // s puts the next timed one after 840 s.
    interstitialtime = static_cast<float>(Now()) + kResumeInterstitialDelay;
    engine().time().timeScale = 1.0f;
    wincanvas->SetActive(false);
    countdown->object().SetActive(true);
    // During the countdown the driving buttons must stay hidden: with `starttimer` at 12 s and the
    // clock at 10 s they are not brought back here. In free roam `starttimer` keeps its default of
    // 0, so they return.
    if (starttimer < static_cast<float>(Now())) carcanvas->SetActive(true);
    levelcanvas->SetActive(true);
    levelplatform::SetListenerPaused(engine(), false);
    showinterstitial();
}

// Leaves for the menu. The interstitial is asked for while the level is still there, and the
// loading panel is put up before the scene change is requested.
void levelmanagerscript::exittomenue() {
    interstitialtime = static_cast<float>(Now()) + kResumeInterstitialDelay;
    showinterstitial();
    loadingcanvas->SetActive(true);
    engine().scenes().Load(buildindex::kMenu);
}

void levelmanagerscript::showinterstitial() { ads_->ShowInterstitial(); }
void levelmanagerscript::RequestBanner() { ads_->RequestBanner(); }
void levelmanagerscript::showvideoad() { ads_->ShowVideoAd(); }

}  // namespace dustrun
