/*
 * Checks how the list of car records is saved and loaded, how a list of seventeen grows to
 * eighteen, and how upgrade steps and member names map to a record's fields. The save tests share
 * a fixture with its own folder and store, and they compare both the raw file text and the loaded
 * records. The last test checks the keys of the first-run values.
 */
#include "profile/car_record.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/log.h"
#include "platform/save/save_test_folder.h"
#include "profile/save_keys.h"

namespace dustrun {
namespace {

class CarRecordTest : public ::testing::Test {
  protected:
    // The log is shared between tests, so it is cleared to keep lines from an earlier test out of
    // the checks.
    void SetUp() override { DebugLog::Clear(); }

    // The folder must be declared before the store, because members are built in declaration order
    // and the store takes its path.
    test::SaveTestFolder folder;
    SaveStore store{folder.path()};
};

// The saved text is compared character by character, so member order, the ".0" on whole numbers
// and the lack of spaces all count.
constexpr const char* kZeroRecord =
    R"({"owned":0.0,"torque":0.0,"speed":0.0,"brakes":0.0,"downforce":0.0,"traction":0.0})";

TEST_F(CarRecordTest, AFreshProfileOfEighteenCarsSavesEighteenZeroRecordsInMemberOrder) {
    ASSERT_TRUE(SaveCars(store, MakeFreshCars(18)));
    std::string expected = "[";
    for (int i = 0; i < 18; ++i) expected += (i ? "," : "") + std::string(kZeroRecord);
    expected += "]";
    EXPECT_EQ(folder.Read("carsdata"), expected);
    EXPECT_EQ(LoadCars(store), MakeFreshCars(18));
}

TEST_F(CarRecordTest, SavedListsKeepCountOrderAndEveryMember) {
    std::vector<CarRecord> cars;
    for (int i = 0; i < 18; ++i) {
        const float k = static_cast<float>(i);
        // Downforce is different for every car, so swapped or lost records show up. Car 1 gets
        // owned 0, torque 200, speed 10, brakes 2000, downforce 0.125 and traction 0.1, the second
        // record in the text below.
        cars.push_back({i % 2 == 0 ? 1.0f : 0.0f, 200.0f * (i % 6), 10.0f * (i % 6),
                        2000.0f * (i % 6), k / 8.0f, 0.1f * static_cast<float>(i % 6)});
    }
    ASSERT_TRUE(SaveCars(store, cars));
    EXPECT_EQ(LoadCars(store), cars);
    EXPECT_TRUE(
        folder.Read("carsdata")
            .starts_with(
                R"([{"owned":1.0,"torque":0.0,"speed":0.0,"brakes":0.0,"downforce":0.0,"traction":0.0},)"
                R"({"owned":0.0,"torque":200.0,"speed":10.0,"brakes":2000.0,"downforce":0.125,)"
                R"("traction":0.1},)"));
}

TEST_F(CarRecordTest, ReadingIgnoresMemberOrderAndAcceptsIntegerMembers) {
    folder.Write("carsdata",
                 R"([{"traction":0.5,"downforce":0,"brakes":10000,"speed":50,"torque":1000,)"
                 R"("owned":1,"extra":"ignored"}])");
    // The expected values follow the struct's member order, not the file's: owned, torque, speed,
    // brakes, downforce, traction.
    const std::vector<CarRecord> expected{{1.0f, 1000.0f, 50.0f, 10000.0f, 0.0f, 0.5f}};
    EXPECT_EQ(LoadCars(store), expected);
    EXPECT_TRUE(DebugLog::Lines().empty());
}

TEST_F(CarRecordTest, AMissingOrMalformedListIsEmptyAndTheFileIsLeftAlone) {
    EXPECT_TRUE(LoadCars(store).empty());
    EXPECT_TRUE(DebugLog::Contains(R"(save key "carsdata" is missing)"));

    // The texts fail at different depths: broken syntax, a top level that is not a list, an entry
    // that is not an object, missing members, a string in place of a number, and 1e40, which is
    // beyond the range of a float.
    for (const char* text : {
             "[",
             "{}",
             "17",
             "[1]",
             R"([{"owned":0}])",
             R"([{"owned":"0","torque":0,"speed":0,"brakes":0,"downforce":0,"traction":0}])",
             R"([{"owned":0,"torque":0,"speed":0,"brakes":0,"downforce":0,"traction":1e40}])",
         }) {
        SCOPED_TRACE(text);
        // Without this, the log line of the previous text would satisfy the check below.
        DebugLog::Clear();
        folder.Write("carsdata", text);
        EXPECT_TRUE(LoadCars(store).empty());
        EXPECT_TRUE(DebugLog::Contains(R"(save key "carsdata")"));
        // A failed load must not write an empty list over the player's file.
        EXPECT_EQ(folder.Read("carsdata"), text);
    }
}

TEST(CarRecordExtension, OnlySeventeenRecordsGainAnEighteenthZeroRecord) {
    std::vector<CarRecord> seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen.push_back({1.0f, 200.0f * (i % 6), 0.0f, 0.0f, 0.0f, 0.0f});
    auto extended = seventeen;
    ASSERT_TRUE(ExtendSeventeenToEighteen(extended));
    ASSERT_EQ(extended.size(), 18u);
    EXPECT_EQ(std::vector<CarRecord>(extended.begin(), extended.begin() + 17), seventeen);
    EXPECT_EQ(extended[17], CarRecord{});

    for (const int count : {0, 1, 16, 18, 19, 25}) {
        auto cars = MakeFreshCars(count);
        // Marking the first car makes the list differ from a fresh one, so a reset would be
        // noticed. The empty list is skipped because it has no front.
        if (!cars.empty()) cars.front().owned = 1.0f;
        const auto before = cars;
        EXPECT_FALSE(ExtendSeventeenToEighteen(cars)) << count;
        EXPECT_EQ(cars, before) << count;
    }
}

TEST(CarRecordUpgrades, FiveStepsReachEachLimitExactly) {
    for (const auto& rule : kCarUpgradeRules) {
        SCOPED_TRACE(std::string(rule.member));
        CarRecord car;
        for (int step = 1; step <= kMaxUpgradeSteps; ++step) {
            // MemberOf returns a reference, so the assignment below changes the car itself. The
            // comparisons are exact, so the repeated float sums must land on whole levels and on
            // the limit.
            float& member = MemberOf(car, rule.upgrade);
            member = std::min(member + rule.step, rule.limit);
            EXPECT_EQ(UpgradeLevel(car, rule.upgrade), static_cast<float>(step));
        }
        EXPECT_EQ(MemberOf(car, rule.upgrade), rule.limit);
        EXPECT_EQ(rule.limit, rule.step * kMaxUpgradeSteps);
    }
}

TEST(CarRecordUpgrades, MembersAreFoundByTheirSavedNames) {
    CarRecord car;
    // Collecting addresses shows that no two names lead to the same member: a shared one would
    // make the set smaller than the list of names.
    std::set<const float*> seen;
    for (const auto name : kCarRecordMembers) {
        float* member = FindMember(car, name);
        ASSERT_NE(member, nullptr) << name;
        seen.insert(member);
    }
    EXPECT_EQ(seen.size(), kCarRecordMembers.size());
    for (const auto& rule : kCarUpgradeRules)
        EXPECT_EQ(FindMember(car, rule.member), &MemberOf(car, rule.upgrade));
    EXPECT_EQ(FindMember(car, "engine"), nullptr);
    // Names are case-sensitive, so "Owned" does not find the saved member "owned".
    EXPECT_EQ(FindMember(car, "Owned"), nullptr);
}

TEST(SaveKeys, FirstRunValuesAreValidDistinctKeys) {
    std::set<std::string_view> keys;
    for (const auto& v : kFirstRunValues) {
        // KeyError returns no value for a valid key, and the set drops repeats, so equal sizes
        // below mean that the keys are distinct.
        EXPECT_EQ(SaveStore::KeyError(v.key), std::nullopt) << v.key;
        keys.insert(v.key);
    }
    EXPECT_EQ(keys.size(), kFirstRunValues.size());
}

}  // namespace
}  // namespace dustrun
