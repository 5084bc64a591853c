/*
 * Checks the number rules behind the menu (levels, prices, rewards, number texts) against tables
 * of worked values, then the saving of quality presets. The rules are called directly, with no
 * scene or engine; only the preset test needs a store, kept in a temporary folder. The tables lean
 * on the edges: caps, truncation, ties and the ends of the int range.
 */
#include "menu/menu_rules.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/save/save_store.h"
#include "settings/quality_presets.h"
#include "support/temp_dir.h"

namespace dustrun::menurules {
namespace {

// The rows fit (torque - 1000) / 100 cut to a whole number and held to 1..1000: 1299 gives 2.99,
// so level 2.
TEST(MenuRules, CarLevelsClampAndTruncate) {
    struct Case {
        int torque, level;
    } cases[] = {{2500, 15}, {3500, 25}, {1199, 1}, {1000, 1}, {0, 1}, {1299, 2}, {200000, 1000}};
    for (auto c : cases) EXPECT_EQ(CalcLevel(c.torque), c.level) << c.torque;
}

TEST(MenuRules, UpgradePricesOfTheFiveSteps) {
    // Rows follow the order of kCarUpgradeRules, so the two must be reordered together.
    const int want[4][5] = {{110000, 165000, 220000, 275000, 330000},
                            {20000, 33000, 46000, 59000, 72000},
                            {15000, 27000, 39000, 51000, 63000},
                            {15000, 30000, 45000, 60000, 75000}};
    for (int u = 0; u < 4; ++u)
        for (int level = 0; level < 5; ++level)
            EXPECT_EQ(UpgradePrice(kCarUpgradeRules[u].upgrade, static_cast<float>(level)),
                      want[u][level]);
    // Levels come from float division of what the steps added up to.
    CarRecord r;
    // Four float additions of 0.1 may miss 0.4 by a hair; the fifth step's price must still come
    // out, not the 60000 below it.
    for (int i = 0; i < 4; ++i) r.traction += 0.1f;
    EXPECT_EQ(UpgradePrice(CarUpgrade::Traction, UpgradeLevel(r, CarUpgrade::Traction)), 75000);
}

// The rows fit wins / 5, truncated and held to 1..50. 107374183 is the first count whose product
// with 20 passes the int range, so multiplying before dividing in int would wrap.
TEST(MenuRules, OpponentsLevelByWins) {
    struct Case {
        int wins, opponents;
    } cases[] = {{0, 1},    {10, 2},    {26, 5}, {28, 5},         {30, 6},         {50, 10},
                 {250, 50}, {1000, 50}, {-5, 1}, {107374183, 50}, {INT32_MAX, 50}, {INT32_MIN, 1}};
    for (auto c : cases) EXPECT_EQ(OpponentLevel(c.wins), c.opponents) << c.wins;
}

TEST(MenuRules, DailyRewardsGrowToTheirCapAndVideosToTheirs) {
    const int days[] = {10000, 20000, 30000, 40000, 50000, 50000, 50000};
    for (int streak = 1; streak <= 7; ++streak) EXPECT_EQ(DailyReward(streak), days[streak - 1]);
    EXPECT_EQ(DailyReward(0), 0);
    EXPECT_EQ(DailyRewardText(30000, 40000),
              "You have recived your daily reward of Rs.30000. Come back after 24 hours for "
              "Rs.40000 ");
    int v = kFirstVideoReward;
    const int paid[] = {5000, 7000, 9000, 11000, 13000, 15000, 15000};
    for (int want : paid) {
        EXPECT_EQ(v, want);
        v = NextVideoReward(v);
    }
    EXPECT_EQ(VideoRewardText(11000, 13000),
              "Rs 11000 is added to your account watch again to get Rs 13000 ");
}

TEST(MenuRules, NumbersAsTheMenuShowsThem) {
    EXPECT_EQ(FloatText(460000.0f), "460000");
    EXPECT_EQ(FloatText(25000000.0f), "25000000");
    EXPECT_EQ(FloatText(1.5f), "1.5");
    EXPECT_EQ(FloatText(0.0f), "0");
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}

TEST(QualityPresets, EachSavesItsSevenKeys) {
    test::TempDir dir;
    SaveStore store(dir.path());
    SavePreset(store, kMidPreset);
    const char* mid[][2] = {{"hidebuilding", "false"}, {"fog", "false"},    {"reflection", "false"},
                            {"terref", "true"},        {"treedis", "80.0"}, {"dpi", "0.8"},
                            {"obden", "0.05"}};
    for (auto& [key, text] : mid) EXPECT_EQ(store.LoadRaw(key).value_or(""), text) << key;
    // The second preset must overwrite the first one's keys, which is why the store still holds
    // seven.
    SavePreset(store, kVeryHighPreset);
    EXPECT_EQ(store.LoadRaw("hidebuilding").value_or(""), "true");
    EXPECT_EQ(store.LoadRaw("treedis").value_or(""), "170.0");
    EXPECT_EQ(store.Keys().size(), 7u);
}

}  // namespace
}  // namespace dustrun::menurules
