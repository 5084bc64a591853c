/*
 * Pure formulas over their arguments and one constant price table, with no state kept between
 * calls. Inputs outside the useful range are clamped rather than refused, and the caller stores
 * the results.
 */
#include "menu/menu_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/number_text.h"

namespace dustrun::menurules {
namespace {

struct PriceRule {
    float base;
    float perLevel;
};

// Engine, gears, brakes, tyres, as kCarUpgradeRules orders them.
constexpr PriceRule kPrices[] = {{110000, 55000}, {20000, 13000}, {15000, 12000}, {15000, 15000}};

}  // namespace

// nearbyint follows the current rounding mode; halves go to even under the default one.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

std::string FloatText(float v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f) {
        return FixedText(static_cast<double>(v), 0);
    }
    return ShortestText(v);
}

int CalcLevel(int torque) { return std::clamp(torque / 100 - 10, 1, 1000); }

// An engine at level 2 costs 110000 + 2 x 55000 = 220000.
int UpgradePrice(CarUpgrade upgrade, float level) {
    const PriceRule& p = kPrices[static_cast<int>(upgrade)];
    return RoundHalfEven(p.base + level * p.perLevel);
}

// 50 wins give torque 1000 + 1000, so level 20 - 10 = 10; from 250 wins it stays at 50. The
// product is 64-bit so that no count overflows it.
int OpponentLevel(int wins) {
    const long long torque = std::clamp(static_cast<long long>(wins) * 20, 0LL, 5000LL);
    return CalcLevel(static_cast<int>(torque) + 1000);
}

int DailyReward(int streak) {
    long long r = static_cast<long long>(streak) * 10000;
    return static_cast<int>(std::clamp(r, 0LL, 50000LL));
}

std::string DailyRewardText(int reward, int nextReward) {
    return "You have recived your daily reward of Rs." + std::to_string(reward) +
           ". Come back after 24 hours for Rs." + std::to_string(nextReward) + " ";
}

int NextVideoReward(int current) { return std::clamp(current + 2000, 0, 15000); }

std::string VideoRewardText(int paid, int next) {
    return "Rs " + std::to_string(paid) + " is added to your account watch again to get Rs " +
           std::to_string(next) + " ";
}

}  // namespace dustrun::menurules
