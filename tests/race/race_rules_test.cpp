// The level's tables and formulas.
#include "race/race_rules.h"

#include <gtest/gtest.h>

namespace dustrun::racerules {
namespace {

// The win counts sit on both sides of a tier change, such as 20 and 21 or 48 and 49, and 1000
// shows that tier 7 is the last. In these rows the single lap range runs from tier - 2 to tier -
// 1. The lap range has the same upper end but starts at tier - 5, not below 0: tier 6 gives 1 to
// 5.
TEST(RaceRules, OpponentTiersAndIndexRanges) {
    struct Row {
        int wins, tier, singleLo, singleHi, lapLo, lapHi;
    };
    for (const Row& r : {Row{0, 2, 0, 1, 0, 1}, Row{20, 2, 0, 1, 0, 1}, Row{21, 3, 1, 2, 0, 2},
                         Row{34, 4, 2, 3, 0, 3}, Row{35, 5, 3, 4, 0, 4}, Row{48, 6, 4, 5, 1, 5},
                         Row{49, 7, 5, 6, 2, 6}, Row{1000, 7, 5, 6, 2, 6}}) {
        SCOPED_TRACE(r.wins);
        EXPECT_EQ(Tier(r.wins), r.tier);
        EXPECT_EQ(SingleLapRange(r.wins).lo, r.singleLo);
        EXPECT_EQ(SingleLapRange(r.wins).hi, r.singleHi);
        EXPECT_EQ(LapRange(r.wins).lo, r.lapLo);
        EXPECT_EQ(LapRange(r.wins).hi, r.lapHi);
    }
}

// Single lap torque grows by 20 a win up to 5000, and top speed by 2 a win up to 200.
TEST(RaceRules, OpponentModifiersGrowThenCap) {
    EXPECT_EQ(SingleLapTorque(0), 0.0f);
    EXPECT_EQ(SingleLapTorque(249), 4980.0f);
    EXPECT_EQ(SingleLapTorque(250), 5000.0f);
    // Twenty times this count does not fit a 32-bit int, so the cap has to hold without the
    // product overflowing.
    EXPECT_EQ(SingleLapTorque(2000000000), 5000.0f);
    EXPECT_EQ(SingleLapTopSpeed(99), 198.0f);
    EXPECT_EQ(SingleLapTopSpeed(1000), 200.0f);
    // With no wins lap opponents run below their template.
    EXPECT_EQ(LapTorque(0), -50.0f);
    EXPECT_EQ(LapTopSpeed(0), -20.0f);
    // Lap torque is 10 a win less 50, so 499 wins give 4990 - 50 = 4940.
    EXPECT_EQ(LapTorque(499), 4940.0f);
    EXPECT_EQ(LapTorque(500), 4950.0f);
    EXPECT_EQ(LapTopSpeed(100), 180.0f);
}

// First place gets the whole prize, second a third, third a quarter and fifth a sixth. A place
// outside the paid ones gives -1, which is distinct from a prize of 0.
TEST(RaceRules, LapPrizeByPlace) {
    EXPECT_EQ(LapPlacePrize(1, 1500), 1500);
    EXPECT_EQ(LapPlacePrize(2, 3000), 1000);
    EXPECT_EQ(LapPlacePrize(3, 3000), 750);
    EXPECT_EQ(LapPlacePrize(5, 3000), 500);
    EXPECT_EQ(LapPlacePrize(6, 3000), -1);
    EXPECT_EQ(LapPlacePrize(0, 3000), -1);
}

TEST(RaceRules, RallyPrize) {
    struct Row {
        float t, best;
        int prize;
        bool newBest;
    };
    // A time below the best pays 40000. The other rows follow (2 - t) * 30000, so 1.8 gives 6000.
    // As a float 1.95 lies slightly above its decimal value, so cutting off the fraction would
    // give 1499 instead of 1500.
    for (const Row& r :
         {Row{1.5f, 2.0f, 40000, true}, Row{1.8f, 1.5f, 6000, false}, Row{1.5f, 1.5f, 15000, false},
          Row{2.0f, 2.0f, 0, false}, Row{1.95f, 1.95f, 1500, false}}) {
        SCOPED_TRACE(r.t);
        // Starts as the opposite of the expected value, so the check fails unless RallyPrize
        // writes the flag in both cases.
        bool newBest = !r.newBest;
        EXPECT_EQ(RallyPrize(r.t, r.best, newBest), r.prize);
        EXPECT_EQ(newBest, r.newBest);
    }
}

TEST(RaceRules, PositionLabelKeepsItsTextWhenLevel) {
    EXPECT_EQ(PositionLabel(3, 2, "x"), "Pos- 1/2");
    EXPECT_EQ(PositionLabel(2, 3, "x"), "Pos- 2/2");
    // Equal arguments return the third one, the label shown so far.
    EXPECT_EQ(PositionLabel(2, 2, "Pos- 2/2"), "Pos- 2/2");
    EXPECT_EQ(PositionLabel(0, 0, "Pos- "), "Pos- ");
}

TEST(RaceRules, CountdownLabelRoundsHalvesToEven) {
    EXPECT_EQ(CountdownLabel(5.0), "5");
    EXPECT_EQ(CountdownLabel(4.51), "5");
    EXPECT_EQ(CountdownLabel(4.5), "4");
    EXPECT_EQ(CountdownLabel(3.5), "4");
    EXPECT_EQ(CountdownLabel(0.5), "0");
    EXPECT_EQ(CountdownLabel(0.01), "0");
}

TEST(RaceRules, GeneralNumberFormat) {
    EXPECT_EQ(General(1.5f), "1.5");
    EXPECT_EQ(General(2.0f), "2");
    EXPECT_EQ(General(1.37f), "1.37");
    EXPECT_EQ(General(RoundTo2Decimals(1.2549f)), "1.25");
    // Negative zero must not show a sign, while a small negative number keeps it.
    EXPECT_EQ(General(-0.0f), "0");
    EXPECT_EQ(General(-0.01f), "-0.01");
}

TEST(RaceRules, ShakeFilter) {
    // Defaults: threshold 2 g squared to 4, factor 1/60.
    const float factor = (1.0f / 60.0f) / 1.0f;
    // The threshold is squared because it is compared with a squared length.
    const float threshold = 2.0f * 2.0f;
    Vec3 low(0.0f, 0.0f, -1.0f);
    // A phone lying still never shakes.
    for (int i = 0; i < 600; ++i) EXPECT_FALSE(ShakeStep(low, Vec3(0, 0, -1), factor, threshold));
    // A jolt of 2 g on one axis is not quite enough: the filter follows 1/60 of it.
    Vec3 before = low;
    // What remains after the filter has moved is 2 * 59/60, about 1.97, whose square 3.87 is under
    // 4. With 2.1 below it is about 2.07, whose square 4.26 is over.
    EXPECT_FALSE(ShakeStep(low, Vec3(2, 0, -1), factor, threshold));
    EXPECT_NEAR(low.x, before.x + 2.0f / 60.0f, 1e-6f);
    // ShakeStep changes low, so each case has to start from the saved value.
    low = before;
    EXPECT_TRUE(ShakeStep(low, Vec3(2.1f, 0, -1), factor, threshold));
    // A factor above 1 is clamped: the filter follows at once and nothing gets through.
    low = before;
    EXPECT_FALSE(ShakeStep(low, Vec3(9, 9, 9), 5.0f, threshold));
}

}  // namespace
}  // namespace dustrun::racerules
