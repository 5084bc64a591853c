// The garage: the refresh of money, car level, buy offer and upgrade rows; browsing; buying; the
// not-enough-money notice; and buying upgrade steps.
#include "menu/mainmenuescript.h"
#include "menu/menu_rules.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"

namespace dustrun {
namespace {

// The template's root component of type T, read from its data without building it.
float TemplateField(TemplateRef car, const char* type, const char* field) {
    // A null template, a missing component or a field that is not a number all give 0. A component
    // of the right type without a numeric field does not end the search.
    if (!car) return 0.0f;
    for (const Json& c : car->root.value("components", Json::array()))
        if (c.value("type", std::string()) == type && c.contains("fields") &&
            c["fields"].contains(field) && c["fields"][field].is_number())
            return c["fields"][field].get<float>();
    return 0.0f;
}

}  // namespace

int mainmenuescript::calclevel(int torque) { return menurules::CalcLevel(torque); }

// Read from the template: the car on the platform folds its upgrades into its torque when it
// starts, and the garage wants the base value.
float mainmenuescript::ShownCarPrice() const {
    // The stored index picks from the catalogue; one outside it gives a price of 0 instead of
    // reading past the vector.
    int i = engine().save().LoadInt(savekey::kCurrentCar);
    return i >= 0 && i < static_cast<int>(cars.size())
               ? TemplateField(cars[static_cast<std::size_t>(i)], "CarUserControl", "price")
               : 0.0f;
}

float mainmenuescript::ShownCarTorque() const {
    int i = engine().save().LoadInt(savekey::kCurrentCar);
    return i >= 0 && i < static_cast<int>(cars.size())
               ? TemplateField(cars[static_cast<std::size_t>(i)], "CarController",
                               "m_FullTorqueOverAllWheels")
               : 0.0f;
}

// Rebuilds the garage display from the store, not from what the last action tried to write, so a
// failed commit shows the old money and car state. Browsing, buying, upgrading and video rewards
// all end here.
void mainmenuescript::dispdate() {
    SaveStore& save = engine().save();
    carss = LoadCars(save);
    moneydisp->text = menurules::FloatText(save.LoadFloat(savekey::kMoney));
    int current = save.LoadInt(savekey::kCurrentCar);
    // An index without a record leaves the level, offer and upgrade rows as they were; only the
    // money has been refreshed by then.
    if (current < 0 || current >= static_cast<int>(carss.size())) return;
    const CarRecord& record = carss[static_cast<std::size_t>(current)];
    // The level comes from the template's base torque plus the record's share: 2000 and 500 are
    // rated as 2500.
    int level = calclevel(menurules::RoundHalfEven(record.torque + ShownCarTorque()));
    // Stored because raceseter reads the player's level from here instead of working it out again.
    save.SaveInt(savekey::kCurrentCarLevel, level);
    carlevel->text = std::to_string(level);
    if (record.owned == 1.0f) {
        SetAll(carbuyobjects, false);
        SetAll(carselected, true);
        FillUpgradeRows(record);
    } else if (record.owned == 0.0f) {
        messagetext->text = menurules::kBuyFirstCar;
        opengarage();
        SetAll(carbuyobjects, true);
        SetAll(carselected, false);
        buyprice->text = "Rs " + menurules::FloatText(ShownCarPrice());
    }
}

// Row i of the three arrays must belong to kCarUpgradeRules[i]; reordering one alone would put
// prices under the wrong upgrade. The costs are written through to the members that carupdate
// later charges.
void mainmenuescript::FillUpgradeRows(const CarRecord& record) {
    Text* levels[] = {torquedisp, speeddisp, brakesdisp, tractiondisp};
    Text* prices[] = {engineprice, gearprice, brakesprice, tireprice};
    int* costs[] = {&enginecost, &speedcost, &brakecost, &tirecost};
    for (std::size_t i = 0; i < kCarUpgradeRules.size(); ++i) {
        CarUpgrade u = kCarUpgradeRules[i].upgrade;
        float level = UpgradeLevel(record, u);
        levels[i]->text = menurules::FloatText(level);
        *costs[i] = menurules::UpgradePrice(u, level);
        // From level 5 on the text replaces the price, although the cost member is still filled.
        prices[i]->text = level < 5.0f ? std::to_string(*costs[i]) : menurules::kMaxUpgraded;
    }
}

void mainmenuescript::nextcar() {
    SaveStore& save = engine().save();
    int last = static_cast<int>(cars.size()) - 1;
    int next = save.LoadInt(savekey::kCurrentCar) + 1;
    // Wraps past the end: with four cars, index 3 steps to 4, which is above 3 and becomes 0.
    if (next > last) next = 0;
    // The index is saved before the refresh because dispdate and the price and torque lookups read
    // it from the store.
    save.SaveInt(savekey::kCurrentCar, next);
    SpawnShownCar();
    SpinPlatform();
    dispdate();
    // Cleared after dispdate, which writes the buy-first text for a car not owned; clearing
    // earlier would leave that text standing while browsing.
    messagetext->text = "";
}

void mainmenuescript::prev() {
    SaveStore& save = engine().save();
    int last = static_cast<int>(cars.size()) - 1;
    int next = save.LoadInt(savekey::kCurrentCar) - 1;
    // Wraps the other way: stepping back from index 0 gives -1, which becomes the last car.
    if (next < 0) next = last;
    save.SaveInt(savekey::kCurrentCar, next);
    SpawnShownCar();
    SpinPlatform();
    dispdate();
    messagetext->text = "";
}

void mainmenuescript::buycar() {
    SaveStore& save = engine().save();
    float price = ShownCarPrice();
    float money = save.LoadFloat(savekey::kMoney);
    // Exactly the price is enough: 5000 for a car at 5000 leaves 0. With less, nothing is written
    // and the notice opens.
    if (price <= money) {
        SaveTransaction purchase(save);
        purchase.SetFloat(savekey::kMoney, money - price);
        std::vector<CarRecord> list = LoadCars(save);
        int current = save.LoadInt(savekey::kCurrentCar);
        if (current >= 0 && current < static_cast<int>(list.size())) {
            list[static_cast<std::size_t>(current)].owned = 1.0f;
            SetCars(purchase, list);
        }
        // Paid and owned together or neither; the refresh shows what is stored.
        purchase.Commit();
        messagetext->text = "";
        dispdate();
    } else {
        lowmoney();
    }
}

void mainmenuescript::lowmoney() {
    lowmoneynotif->SetActive(true);
    SetAll(garageobjects, false);
}

// Buys one step of the upgrade whose rule name equals upval. A name that matches no rule changes
// neither money nor record.
void mainmenuescript::carupdate(std::string upval) {
    SaveStore& save = engine().save();
    SaveTransaction step(save);
    std::vector<CarRecord> list = LoadCars(save);
    int current = save.LoadInt(savekey::kCurrentCar);
    if (current >= 0 && current < static_cast<int>(list.size())) {
        CarRecord& record = list[static_cast<std::size_t>(current)];
        // These are the prices worked out by the last dispdate, in rule order, so that refresh
        // must have run for the car now selected.
        const int costs[] = {enginecost, speedcost, brakecost, tirecost};
        for (std::size_t i = 0; i < kCarUpgradeRules.size(); ++i) {
            const CarUpgradeRule& rule = kCarUpgradeRules[i];
            // A reference into the local list: raising it alters nothing stored until SetCars and
            // Commit.
            float& member = MemberOf(record, rule.upgrade);
            // An upgrade already at its limit is skipped before the money is looked at, so it
            // costs nothing.
            if (upval != rule.member || !(member < rule.limit)) continue;
            float money = save.LoadFloat(savekey::kMoney);
            if (money >= static_cast<float>(costs[i])) {
                // The clamp stops a step from overshooting: a step of 1 from 4.5 under a limit of
                // 5 ends at 5.
                member = std::clamp(member + rule.step, 0.0f, rule.limit);
                step.SetFloat(savekey::kMoney, money - static_cast<float>(costs[i]));
            } else {
                lowmoney();
            }
        }
    }
    SetCars(step, list);
    // The price and the step together or neither; the refresh shows what is stored.
    step.Commit();
    // Also prices the next step from the stored level, ready for another press.
    dispdate();
    messagetext->text = "";
}

}  // namespace dustrun
