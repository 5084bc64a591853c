#pragma once
// The clocks of a running game. The game clock counts scaled seconds since the scene started;
// the real-time clock is unscaled and never restarts.
#include "platform/core/frame_clock.h"

namespace dustrun {

struct GameTime {
    static constexpr float kFixedStep = FrameClock::kFixedStep;

    double time = 0.0;                  // game clock, seconds since the scene started
    double fixedTime = 0.0;             // game clock at the current or last physics step
    double realtimeSinceStartup = 0.0;  // real clock, seconds
    float deltaTime = 0.0f;             // game-seconds of this frame, also inside a physics step
    float unscaledDeltaTime = 0.0f;     // real seconds of this frame
    float timeScale = 1.0f;             // 1 normal, 0.3 slow motion, 0 paused
    float fixedDeltaTime = kFixedStep;
    float maximumDeltaTime = FrameClock::kMaxFrameSeconds;  // cap on one frame's game step
    long frameCount = 0;
    long fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;  // game-seconds not yet covered by a physics step

    // What a component reads as "now" on the game clock.
    double Now() const { return inFixedStep ? fixedTime : time; }
    float Delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace dustrun
