#include "profile/prizes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace dustrun {

// Worked in 64 bits: wins x 1500 of any 32-bit count fits, so nothing wraps before the clamp.
int OfferedPrize(std::string_view mode, int wins) {
    const std::int64_t w = wins;
    if (mode == "race")
        return static_cast<int>(std::clamp<std::int64_t>(w * 1100 + 1200, 0, 32000));
    if (mode == "lap") return static_cast<int>(std::clamp<std::int64_t>(w * 1500 + 1500, 0, 40000));
    return 0;
}

int OneMoreWin(int wins) { return wins == std::numeric_limits<int>::max() ? wins : wins + 1; }

}  // namespace dustrun
