/*
 * Turns the car catalogue, the saved upgrades and the player's money into the garage's bars,
 * labels and button colours. Start loads the catalogue and works out the best value for each bar,
 * and Update then redraws everything each frame from the menu's car records and the save store.
 * The current car's index selects from both the catalogue and the records, so the two lists must
 * keep the same order.
 */
#include "menu/garage_stats.h"

#include <algorithm>
#include <cmath>

#include "menu/mainmenuescript.h"
#include "platform/core/assets.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "profile/car_record.h"
#include "profile/save_keys.h"

namespace dustrun {
namespace {

constexpr const char* kCatalogue = "config/car_catalogue.json";
constexpr float kKmhPerMph = 1.609344f;

float Limit(CarUpgrade u) { return RuleFor(u).limit; }

}  // namespace

void GarageStats::Start() {
    const Json& catalogue = engine().assets().File(kCatalogue);
    for (const Json& row : catalogue.at("cars")) {
        cars_.push_back({row.at("name").get<std::string>(), row.at("topspeed").get<float>(),
                         row.at("torque").get<float>(), row.at("brakes").get<float>(),
                         row.at("mass").get<float>(), row.at("grip").get<float>()});
    }
    // A full bar is the catalogue's best car with every upgrade bought.
    for (const Car& c : cars_) {
        // The maxima start at 1, so the divisions in SharesOf never meet a zero even with an empty
        // catalogue.
        bestTop_ = std::max(bestTop_, c.topspeed + Limit(CarUpgrade::Speed));
        // Torque and brakes are divided by mass, so a light car can beat a stronger but heavier
        // one.
        bestAccel_ = std::max(bestAccel_, (c.torque + Limit(CarUpgrade::Torque)) / c.mass);
        bestGrip_ = std::max(bestGrip_, c.grip + Limit(CarUpgrade::Traction));
        bestBrake_ = std::max(bestBrake_, (c.brakes + Limit(CarUpgrade::Brakes)) / c.mass);
    }
}

GarageStats::Shares GarageStats::SharesOf(int car, const CarRecord& r) const {
    // An index outside the catalogue gives empty bars instead of a read past the end.
    if (car < 0 || car >= static_cast<int>(cars_.size())) return {0, 0, 0, 0};
    const Car& c = cars_[static_cast<std::size_t>(car)];
    // The brake steps add up to ten times a base brake: a root keeps the base cars apart.
    return {Clamp01((c.topspeed + r.speed) / bestTop_),
            Clamp01((c.torque + r.torque) / c.mass / bestAccel_),
            Clamp01((c.grip + r.traction) / bestGrip_),
            std::sqrt(Clamp01((c.brakes + r.brakes) / c.mass / bestBrake_))};
}

float GarageStats::TopSpeedKmh(int car, const CarRecord& r) const {
    if (car < 0 || car >= static_cast<int>(cars_.size())) return 0.0f;
    return (cars_[static_cast<std::size_t>(car)].topspeed + r.speed) * kKmhPerMph;
}

void GarageStats::Update() {
    if (!menu) return;
    SaveStore& save = engine().save();
    const int car = save.LoadInt(savekey::kCurrentCar);
    const auto& records = menu->carss;
    // A car without a saved record is shown with a default record.
    const CarRecord record = car >= 0 && car < static_cast<int>(records.size())
                                 ? records[static_cast<std::size_t>(car)]
                                 : CarRecord{};
    if (carname && car >= 0 && car < static_cast<int>(cars_.size()))
        carname->text = cars_[static_cast<std::size_t>(car)].name;
    const Shares s = SharesOf(car, record);
    const float shares[] = {s.topspeed, s.acceleration, s.handling, s.braking};
    // Bounded by the four shares as well as by the bars, so an extra bar is left alone.
    for (std::size_t i = 0; i < bars.size() && i < 4; ++i)
        if (bars[i]) bars[i]->width = barWidth * shares[i];
    if (topspeedvalue)
        topspeedvalue->text =
            std::to_string(static_cast<int>(std::lround(TopSpeedKmh(car, record)))) + " km/h";

    const float money = save.LoadFloat(savekey::kMoney);
    // prices[i] is matched with kCarUpgradeRules[i], so this list needs an entry for each rule, in
    // the same order.
    const int prices[] = {menu->enginecost, menu->speedcost, menu->brakecost, menu->tirecost};
    for (std::size_t i = 0; i < kCarUpgradeRules.size(); ++i) {
        const bool maxed = UpgradeLevel(record, kCarUpgradeRules[i].upgrade) >= kMaxUpgradeSteps;
        // A price of 500 with 320.5 in hand leaves 179.5 missing, shown rounded up as 180, so that
        // the stated sum is always enough.
        const float missing = static_cast<float>(prices[i]) - money;
        // A fully upgraded row is greyed below too, but shows no shortfall.
        const bool short_ = !maxed && missing > 0.0f;
        if (i < rowbuttons.size() && rowbuttons[i])
            rowbuttons[i]->color = short_ || maxed ? unaffordableColor : affordableColor;
        if (i < shortfalls.size() && shortfalls[i])
            shortfalls[i]->text =
                short_ ? "Rs " + std::to_string(static_cast<long>(std::ceil(missing))) + " short"
                       : "";
    }
}

}  // namespace dustrun
