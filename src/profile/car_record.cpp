/*
 * Converts the car list to and from its saved JSON and gives access to single members by upgrade
 * or by name. LoadCars reads through CarsFromJson and falls back to an empty list, while SaveCars
 * and SetCars share CarsToJson, so both store the same form. Both conversions walk
 * kCarRecordMembers and reach the fields through FindMember.
 */
#include "profile/car_record.h"

#include "platform/core/log.h"
#include "profile/save_keys.h"

namespace dustrun {
namespace {

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

constexpr std::size_t kCarsBeforeExtension = 17;

}  // namespace

// Uses the enumerator's value as the row number, so kCarUpgradeRules must stay in the order of
// CarUpgrade: Speed is 1 and finds the row with step 10.
const CarUpgradeRule& RuleFor(CarUpgrade upgrade) {
    return kCarUpgradeRules[static_cast<std::size_t>(upgrade)];
}

float& MemberOf(CarRecord& record, CarUpgrade upgrade) {
    switch (upgrade) {
        case CarUpgrade::Torque:
            return record.torque;
        case CarUpgrade::Speed:
            return record.speed;
        case CarUpgrade::Brakes:
            return record.brakes;
        // Leaves the switch for the return below it, so a reference is returned on this path too.
        case CarUpgrade::Traction:
            break;
    }
    return record.traction;
}

float MemberOf(const CarRecord& record, CarUpgrade upgrade) {
    // The cast only reuses the overload above; the member is read and returned by value, so the
    // const record stays unchanged.
    return MemberOf(const_cast<CarRecord&>(record), upgrade);
}

float* FindMember(CarRecord& record, std::string_view name) {
    // Same order as kCarRecordMembers, since the index found there picks the pointer here.
    // Reordering only one of them would load and save values under the wrong names.
    float* members[] = {&record.owned,  &record.torque,    &record.speed,
                        &record.brakes, &record.downforce, &record.traction};
    for (std::size_t i = 0; i < kCarRecordMembers.size(); ++i)
        if (kCarRecordMembers[i] == name) return members[i];
    return nullptr;
}

// Torque 600 with a step of 200 is level 3.
float UpgradeLevel(const CarRecord& record, CarUpgrade upgrade) {
    return MemberOf(record, upgrade) / RuleFor(upgrade).step;
}

nlohmann::ordered_json CarsToJson(const std::vector<CarRecord>& cars) {
    auto list = nlohmann::ordered_json::array();
    // Taken by value because FindMember needs a record it could change.
    for (CarRecord car : cars) {
        // The ordered type keeps members as inserted; plain json would sort them by name.
        auto object = nlohmann::ordered_json::object();
        for (const auto name : kCarRecordMembers)
            object[std::string(name)] = *FindMember(car, name);
        list.push_back(std::move(object));
    }
    return list;
}

std::optional<std::vector<CarRecord>> CarsFromJson(const nlohmann::json& value,
                                                   std::string* error) {
    if (!value.is_array()) {
        SetError(error, "not a JSON array");
        return std::nullopt;
    }
    std::vector<CarRecord> cars;
    cars.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto& object = value[i];
        if (!object.is_object()) {
            SetError(error, "record " + std::to_string(i) + " is not an object");
            return std::nullopt;
        }
        CarRecord car;
        for (const auto name : kCarRecordMembers) {
            const auto member = object.find(std::string(name));
            // The end check comes first, as the iterator may not be dereferenced there. Whole
            // numbers pass too, and one bad member rejects the entire list, not just its record.
            if (member == object.end() || !member->is_number()) {
                SetError(error, "record " + std::to_string(i) + " has no number \"" +
                                    std::string(name) + "\"");
                return std::nullopt;
            }
            *FindMember(car, name) = member->get<float>();
        }
        cars.push_back(car);
    }
    return cars;
}

std::vector<CarRecord> LoadCars(const SaveStore& store) {
    const auto value = store.LoadJson(savekey::kCarsData);
    if (!value) return {};
    std::string error;
    auto cars = CarsFromJson(*value, &error);
    if (!cars) {
        DebugLog::Write("save key \"" + std::string(savekey::kCarsData) + "\" is not a car list (" +
                        error + "); using an empty list");
        return {};
    }
    // Moves the list out of the optional, which a plain return would copy.
    return std::move(*cars);
}

bool SaveCars(SaveStore& store, const std::vector<CarRecord>& cars) {
    return store.SaveJson(savekey::kCarsData, CarsToJson(cars));
}

void SetCars(SaveTransaction& set, const std::vector<CarRecord>& cars) {
    set.SetJson(savekey::kCarsData, CarsToJson(cars));
}

std::vector<CarRecord> MakeFreshCars(int count) {
    // A negative count gives an empty list; cast directly, it would turn into a huge size.
    return std::vector<CarRecord>(count > 0 ? static_cast<std::size_t>(count) : 0);
}

bool ExtendSeventeenToEighteen(std::vector<CarRecord>& cars) {
    // Makes repeated calls harmless: after the first there are 18 records, so the next returns
    // false.
    if (cars.size() != kCarsBeforeExtension) return false;
    cars.emplace_back();
    return true;
}

}  // namespace dustrun
