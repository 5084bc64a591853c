// Race selection: the set-up panel of a mode and the launch of the open map and the drift map.
#include "menu/levelopen.h"
#include "menu/mainmenuescript.h"
#include "menu/menu_rules.h"
#include "platform/ads/ad_services.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/build_index.h"
#include "profile/prizes.h"
#include "profile/save_keys.h"

namespace dustrun {

// Fills the set-up panel for "race", "lap" or "rally". Any other name still opens the panel but
// leaves its texts and start objects as they were.
void mainmenuescript::raceseter(std::string race) {
    SaveStore& save = engine().save();
    raceset->SetActive(true);
    SetAll(raceselectobjects, false);
    SetAll(garageobjects, false);
    unicam->SetActive(true);
    if (race == "race" || race == "lap") {
        int wins = save.LoadInt(savekey::kRaceWins);
        // The level saved by the garage's last dispdate, not one computed here.
        playerlevel->text = std::to_string(save.LoadInt(savekey::kCurrentCarLevel));
        oppontntlevel->text = std::to_string(menurules::OpponentLevel(wins));
        // One value feeds both the label and the store, so the prize shown and the saved win
        // amount agree. It depends on the mode and the wins so far.
        const int prize = OfferedPrize(race, wins);
        winamount->text = "Rs " + std::to_string(prize);
        save.SaveInt(savekey::kWinAmount, prize);
        rallyobjects->SetActive(false);
        racestart->SetActive(true);
        raceheading->text = race == "race" ? "Race" : "Circuit Race - 3 Lap";
    } else if (race == "rally") {
        // Appended: GCC 12 at -O3 warns falsely on "x" + string.
        rallydisplay->text = std::string(" ")
                                 .append(menurules::FloatText(save.LoadFloat(savekey::kRallyTime)))
                                 .append(" Minuits");
        // The rally swaps its own objects in for racestart; the race branch does the reverse, so
        // switching modes leaves no remains of the other.
        rallyobjects->SetActive(true);
        racestart->SetActive(false);
        raceheading->text = "Rally";
    }
    if (bannerView) bannerView->Hide();
}

void mainmenuescript::openrace() {
    if (bannerView) bannerView->Hide();
    // The open map follows once the interstitial closes (HandleOnAdClosed).
    if (interstitial && interstitial->IsLoaded()) {
        // Set before Show, so that the close handler finds it however soon the close is reported.
        raceAfterAd_ = true;
        interstitial->Show();
        return;
    }
    // With no interstitial loaded there is no close to wait for, so the map opens right after the
    // placement is asked to show.
    engine().ads().placements().Show();
    if (levelopen* o = Opener()) o->openlevel(buildindex::kOpenMap);
}

void mainmenuescript::drift() {
    if (bannerView) bannerView->Hide();
    // Drops a race launch still pending, since the drift map is opened below without waiting for
    // the ad.
    raceAfterAd_ = false;
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        engine().ads().placements().Show();
    if (levelopen* o = Opener()) o->openlevel(buildindex::kDriftMap);
}

}  // namespace dustrun
