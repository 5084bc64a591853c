#pragma once
// The menu's formulas and the texts it shows, apart from the components so they can be checked
// on their own: car levels, upgrade prices, race prizes, the daily reward and the video reward.
#include <string>

#include "profile/car_record.h"

namespace dustrun::menurules {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double value);
// A 32-bit float as the game shows it: whole values without decimals ("460000"), others in the
// shortest form that reads back to the same float ("1.5").
std::string FloatText(float value);

// (torque integer-divided by 100) - 10, clamped to 1 .. 1000.
int CalcLevel(int torque);

// Price of the next step of an upgrade at `level` (0..5, a 32-bit float), to the nearest whole.
int UpgradePrice(CarUpgrade upgrade, float level);

// The opponents' level shown on the set-up panel, by the count of won races (any 32-bit count):
// CalcLevel(clamp(wins x 20, 0, 5000) + 1000). The prizes are OfferedPrize (profile/prizes.h).
int OpponentLevel(int wins);

// streak x 10000, clamped to 0 .. 50000.
int DailyReward(int streak);
std::string DailyRewardText(int reward, int nextReward);

// The next menu video's money: current + 2000, clamped to 0 .. 15000.
int NextVideoReward(int current);
std::string VideoRewardText(int paid, int next);

inline constexpr int kFirstVideoReward = 5000;
inline constexpr const char* kBuyFirstCar = "Buy your first Car";
inline constexpr const char* kMaxUpgraded = "Max Upgraded";
inline constexpr const char* kTryAgain = "Try Again";
inline constexpr const char* kAddMore = "Add More";
inline constexpr const char* kAdNotLoaded =
    "Sorry the add is not loaded. Please check network connection and try again";
inline constexpr const char* kAdSkipped = "The add was skipped";

}  // namespace dustrun::menurules
