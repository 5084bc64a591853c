#pragma once
// The race's tables and formulas, apart from the scene so that they can be checked alone:
// opponent tiers and tuning, prizes, the live position label, the countdown label, the shake
// filter and the number format of the end-panel lines.
#include <string>

#include "platform/core/math.h"

namespace dustrun::racerules {

// Opponent template indices that may be drawn, both ends included.
struct IndexRange {
    int lo = 0;
    int hi = 0;
};

// T = clamp(wins div 7, 2, 7).
int Tier(int wins);
IndexRange SingleLapRange(int wins);  // L = clamp(T - 2, 0, 6) .. T - 1
IndexRange LapRange(int wins);        // L = clamp(T - 5, 0, 6) .. T - 1

// What the opponents get on top of their template: torque in N·m, top speed in the template's
// speed unit.
float SingleLapTorque(int wins);
float SingleLapTopSpeed(int wins);
float LapTorque(int wins);
float LapTopSpeed(int wins);

// Lap race prize for a finishing place with the offered prize W; -1 when the place pays nothing.
int LapPlacePrize(int place, int offered);
// Rally prize for a time t (minutes) against the best time B before the run; `newBest` tells
// whether t beats B.
int RallyPrize(float t, float best, bool& newBest);
constexpr int kRallyTimeUpPrize = 2000;

// Single-lap position from the player's (P) and the opponent's (A) distinct checkpoints; the
// current text when they are level.
std::string PositionLabel(int player, int opponent, const std::string& current);

// The countdown number for the seconds left, nearest integer with halves to even.
std::string CountdownLabel(double secondsLeft);

// Floats as the end panel prints them: shortest form, no trailing zeros ("1.5", "2", "1.37").
std::string General(float v);

// The accelerometer's shake detector: the reading is low-pass filtered by `factor` (clamped to
// 0..1) and what the filter does not follow is a shake when its squared length reaches the
// squared threshold. Updates `lowPass`.
bool ShakeStep(Vec3& lowPass, const Vec3& reading, float factor, float squaredThreshold);

}  // namespace dustrun::racerules
