#pragma once
// The game's sound clips, all synthesised by our own code from a fixed seed: the same bytes on
// every run and machine. A clip is made the first time it is asked for and then kept for the
// life of the process (shared by every Engine), so tests pay only for the clips they use and the
// game makes them all at start with SynthesizeAll().
//
// Names: "menu_music", "race_music", "freeroam_music" (looping pieces), "click", "coin",
// "engine_low_accel", "engine_low_decel", "engine_high_accel", "engine_high_decel" (loops),
// "skid" (loop), "backfire", "crash", "splash".
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dustrun {

namespace clips {
inline constexpr std::string_view kMenuMusic = "menu_music";
inline constexpr std::string_view kRaceMusic = "race_music";
inline constexpr std::string_view kFreeroamMusic = "freeroam_music";
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kCoin = "coin";
inline constexpr std::string_view kEngineLowAccel = "engine_low_accel";
inline constexpr std::string_view kEngineLowDecel = "engine_low_decel";
inline constexpr std::string_view kEngineHighAccel = "engine_high_accel";
inline constexpr std::string_view kEngineHighDecel = "engine_high_decel";
inline constexpr std::string_view kSkid = "skid";
inline constexpr std::string_view kBackfire = "backfire";
inline constexpr std::string_view kCrash = "crash";
inline constexpr std::string_view kSplash = "splash";
}  // namespace clips

class ClipLibrary {
  public:
    // Every clip name, in catalogue order.
    static const std::vector<std::string_view>& Names();
    static bool Known(std::string_view name);
    // The clip, made on first use; null for an unknown name. Game thread(s) only; the pointer
    // stays valid until the process ends.
    static const AudioClip* Get(std::string_view name);
    // The clip if it is made, else its outline (name, rate and length, no samples), which costs
    // nothing to make; null for an unknown name. Same lifetime as Get's.
    static const AudioClip* Outline(std::string_view name);
    // Makes every clip not made yet, in parallel; returns the wall-clock seconds it took.
    static double SynthesizeAll();
    // Adds a clip made by code (a test tone, a generated effect) under a new name, which scene
    // data may then use too. A name already taken keeps its clip; null is returned then.
    static const AudioClip* Add(std::string name, std::vector<float> samples,
                                int sampleRate = 48000);
    // A fresh copy, bypassing the cache (benchmarks and the clip export).
    static AudioClip Synthesize(std::string_view name);
};

}  // namespace dustrun
