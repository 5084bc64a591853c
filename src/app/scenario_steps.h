#pragma once
// The step kinds of a scenario file; see the README for the format.
#include <csignal>
#include <string>

#include "platform/core/type_registry.h"
#include "platform/engine/engine.h"

namespace dustrun {

struct HeldDrive {
    bool active = false;
    float steer = 0, accel = 0, brake = 0, handbrake = 0;
};

struct ScenarioContext {
    Engine& engine;
    std::string car;  // object driven by "drive" steps
    HeldDrive drive;
};

// Upper bounds of one step: an hour of real time for "wait" and "hold", as many frames for
// "frames", a century for a "clock" move. Longer sessions chain steps.
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr long kMaxFrames = 216'000;
inline constexpr double kMaxClockStepSeconds = 100 * 366 * 86400.0;

// Empty when the scenario is well formed, else "/pointer: reason".
std::string CheckScenarioShape(const Json& script);
// Runs one step; returns an empty text on success, else "expected ..., found ...".
std::string RunStep(ScenarioContext& ctx, const Json& step);
// Simulates `seconds` of real time in frames of 1/60 s; stops early once ScenarioInterrupted().
void AdvanceRealTime(ScenarioContext& ctx, double seconds);

// The signal (SIGINT, SIGTERM) that asked a running scenario to stop, or 0.
int ScenarioInterrupted();
// Installs the handlers for the life of the object and restores the previous ones after.
class ScenarioSignals {
  public:
    ScenarioSignals();
    ~ScenarioSignals();
    ScenarioSignals(const ScenarioSignals&) = delete;
    ScenarioSignals& operator=(const ScenarioSignals&) = delete;

  private:
    struct sigaction oldInt_ {
    }, oldTerm_{};
};

}  // namespace dustrun
