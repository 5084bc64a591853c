#pragma once
// The one home of the frame clock's numbers: the physics step, the frame rate a game aims for
// (and the frame a headless run or a scenario advances by), and the cap on one frame's step.
namespace dustrun::FrameClock {

constexpr float kFixedStep = 0.02f;                 // game-seconds per physics step
constexpr int kFrameRate = 60;                      // frames per real second by default
constexpr float kFrameSeconds = 1.0f / kFrameRate;  // one headless frame, real seconds
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;     // cap on one frame's game step, game-seconds

}  // namespace dustrun::FrameClock
