// The prize the menu offers, the level hands over and `dustrun race` writes, for any saved
// win count.
#include "profile/prizes.h"

#include <gtest/gtest.h>

#include <climits>

namespace dustrun {
namespace {

TEST(Prizes, OfferedPrizeFollowsItsSlopeToTheCapForAnyWinCount) {
    struct Case {
        int wins, race, lap;
    } cases[] = {
        {0, 1200, 1500},
        {1, 2300, 3000},
        {10, 12200, 16500},
        {25, 28700, 39000},
        {26, 29800, 40000},
        {27, 30900, 40000},
        {28, 32000, 40000},
        {30, 32000, 40000},
        {1000, 32000, 40000},
        // Where 32-bit arithmetic would wrap (about 1.95 million wins for the race).
        {1952257, 32000, 40000},
        {2000000, 32000, 40000},
        {INT_MAX, 32000, 40000},
        {-1, 100, 0},
        {-2, 0, 0},
        {INT_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        EXPECT_EQ(OfferedPrize("race", c.wins), c.race);
        EXPECT_EQ(OfferedPrize("lap", c.wins), c.lap);
    }
    for (const char* other : {"rally", "drift", "freeroam", ""})
        EXPECT_EQ(OfferedPrize(other, 30), 0) << other;
}

TEST(Prizes, OneMoreWinStopsAtTheTopOfTheRange) {
    EXPECT_EQ(OneMoreWin(0), 1);
    EXPECT_EQ(OneMoreWin(-1), 0);
    EXPECT_EQ(OneMoreWin(INT_MAX - 1), INT_MAX);
    EXPECT_EQ(OneMoreWin(INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace dustrun
