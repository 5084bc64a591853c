#pragma once
// What a race pays, as the menu offers it and the level and `dustrun race` hand it over: one
// rule for every caller, safe for any saved win count.
#include <string_view>

namespace dustrun {

// The prize race selection offers before the level loads (saved as "winamount"), by the count
// of won races: "race" wins x 1100 + 1200 clamped to 0 .. 32000, "lap" wins x 1500 + 1500
// clamped to 0 .. 40000, 0 for every other mode. Any 32-bit count, negative included.
int OfferedPrize(std::string_view mode, int wins);

// The win count after one more win; a count at the top of the 32-bit range stays there.
int OneMoreWin(int wins);

}  // namespace dustrun
