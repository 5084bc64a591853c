/*
 * Stateless race arithmetic: a win count picks opponent ranges through Tier and scales straight
 * into tuning bonuses, while the other functions turn times, places and sensor readings into
 * prizes, labels and a shake verdict.
 */
#include "race/race_rules.h"

#include <charconv>

#include "platform/core/number_text.h"

namespace dustrun::racerules {

int Tier(int wins) { return Clamp(wins / 7, 2, 7); }

IndexRange SingleLapRange(int wins) {
    int t = Tier(wins);
    return {Clamp(t - 2, 0, 6), t - 1};
}

// The lower end leaves 0 only when t passes 5: 49 wins give 2..6 here, but 5..6 for the single
// lap.
IndexRange LapRange(int wins) {
    int t = Tier(wins);
    return {Clamp(t - 5, 0, 6), t - 1};
}

// Wins multiplied in float so that a huge count cannot overflow before the clamp.
float SingleLapTorque(int wins) { return Clamp(static_cast<float>(wins) * 20.0f, 0.0f, 5000.0f); }
float SingleLapTopSpeed(int wins) { return Clamp(static_cast<float>(wins) * 2.0f, 0.0f, 200.0f); }
// The offset follows the clamp, so no wins give -50.
float LapTorque(int wins) { return Clamp(static_cast<float>(wins) * 10.0f, 0.0f, 5000.0f) - 50.0f; }
float LapTopSpeed(int wins) { return Clamp(static_cast<float>(wins) * 2.0f, 0.0f, 200.0f) - 20.0f; }

int LapPlacePrize(int place, int offered) {
    if (place == 1) return offered;
    if (place >= 2 && place <= 5) return offered / (place + 1);
    return -1;
}

// A time of 1.5 against a best of 1.6 pays 15000 + 5000; past two minutes the base turns negative.
int RallyPrize(float t, float best, bool& newBest) {
    int prize = RoundToInt((2.0f - t) * 30000.0f);
    newBest = best > t;
    if (newBest) prize += RoundToInt((best - t) * 50000.0f);
    return prize;
}

std::string PositionLabel(int player, int opponent, const std::string& current) {
    if (player > opponent) return "Pos- 1/2";
    if (player < opponent) return "Pos- 2/2";
    return current;
}

std::string CountdownLabel(double secondsLeft) {
    return std::to_string(RoundToInt(static_cast<float>(secondsLeft)));
}

std::string General(float v) {
    if (v == 0.0f) v = 0.0f;  // a time a hair past zero reads "0", not "-0"
    return ShortestText(v);
}

bool ShakeStep(Vec3& lowPass, const Vec3& reading, float factor, float squaredThreshold) {
    // The filter moves before the comparison: a jump of 2 at factor 0.5 leaves 1 to test.
    lowPass += (reading - lowPass) * Clamp01(factor);
    Vec3 d = reading - lowPass;
    return glm::dot(d, d) >= squaredThreshold;
}

}  // namespace dustrun::racerules
