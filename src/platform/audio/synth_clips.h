#pragma once
// The synthesisers of the clip library, one per clip (see clip_library.h for the names).
// Each returns mono samples at synth::kRate.
#include <vector>

namespace dustrun::synth {

std::vector<float> MenuMusic();
std::vector<float> RaceMusic();
std::vector<float> FreeroamMusic();

std::vector<float> Click();
std::vector<float> Coin();
std::vector<float> Skid();
std::vector<float> Backfire();
std::vector<float> Crash();
std::vector<float> Splash();

// Firing pulses of an engine at low or high revs, on or off the throttle; a seamless loop.
std::vector<float> EngineLoop(bool highRevs, bool onThrottle);

}  // namespace dustrun::synth
