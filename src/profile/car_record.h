#pragma once
// The player's cars as saved under "carsdata": one record per car of the catalogue, in catalogue
// order, saying whether the car is owned and how far each part is upgraded.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"

namespace dustrun {

struct CarRecord {
    float owned = 0.0f;   // 1 when the player owns the car, else 0
    float torque = 0.0f;  // added to the full motor torque, newton metres
    float speed = 0.0f;   // added to the top speed, miles per hour
    float brakes = 0.0f;  // added to the brake torque, newton metres
    float downforce =
        0.0f;               // added to the downforce factor, newtons per m/s of speed; never raised
    float traction = 0.0f;  // added to the tyres' friction stiffness, a unitless factor

    bool operator==(const CarRecord&) const = default;
};

// Member names in the order they are created and saved.
inline constexpr std::array<std::string_view, 6> kCarRecordMembers = {
    "owned", "torque", "speed", "brakes", "downforce", "traction"};

// The four parts the garage sells steps of.
enum class CarUpgrade { Torque, Speed, Brakes, Traction };

struct CarUpgradeRule {
    CarUpgrade upgrade;
    std::string_view member;  // name in the saved record
    float step;               // added per purchase, in the member's unit
    float limit;              // highest value, kMaxUpgradeSteps steps
};

// The cars of the catalogue: the saved list of an older profile is extended to this many.
inline constexpr int kCatalogueCars = 18;

inline constexpr int kMaxUpgradeSteps = 5;
inline constexpr float kOwnedLimit = 1.0f;

// In the garage's row order: engine, gears, brakes, tyres.
inline constexpr std::array<CarUpgradeRule, 4> kCarUpgradeRules = {{
    {CarUpgrade::Torque, "torque", 200.0f, 1000.0f},
    {CarUpgrade::Speed, "speed", 10.0f, 50.0f},
    {CarUpgrade::Brakes, "brakes", 2000.0f, 10000.0f},
    {CarUpgrade::Traction, "traction", 0.1f, 0.5f},
}};

const CarUpgradeRule& RuleFor(CarUpgrade upgrade);
float& MemberOf(CarRecord& record, CarUpgrade upgrade);
float MemberOf(const CarRecord& record, CarUpgrade upgrade);
// The member of that saved name, or nullptr for any other name.
float* FindMember(CarRecord& record, std::string_view name);
// Value divided by step as a 32-bit float, 0 to 5.
float UpgradeLevel(const CarRecord& record, CarUpgrade upgrade);

// The list as saved: an array of objects with the members in kCarRecordMembers order.
nlohmann::ordered_json CarsToJson(const std::vector<CarRecord>& cars);
// Nullopt, with the reason in `error`, unless the value is an array of objects that each hold
// all six members as numbers. Other members are ignored (and dropped by the next save).
std::optional<std::vector<CarRecord>> CarsFromJson(const nlohmann::json& value,
                                                   std::string* error = nullptr);

// A missing or malformed "carsdata" gives an empty list and a log line.
std::vector<CarRecord> LoadCars(const SaveStore& store);
bool SaveCars(SaveStore& store, const std::vector<CarRecord>& cars);
// The list as one value of a set of keys saved together.
void SetCars(SaveTransaction& set, const std::vector<CarRecord>& cars);

// One all-zero record per car of the catalogue, as a new profile starts.
std::vector<CarRecord> MakeFreshCars(int count);
// Profiles from before the 18th car hold 17 records: append an all-zero one. Any other count is
// left alone. True when the list was extended (the caller saves it).
bool ExtendSeventeenToEighteen(std::vector<CarRecord>& cars);

}  // namespace dustrun
