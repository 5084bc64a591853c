#pragma once
// The step kinds of a scenario file; see the README for the format.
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

// Empty when the scenario's top level is well formed, else the reason.
std::string CheckScenarioShape(const Json& script);
// Runs one step; returns an empty text on success, else "expected ..., found ...".
std::string RunStep(ScenarioContext& ctx, const Json& step);
// Simulates `seconds` of real time in frames of 1/60 s.
void AdvanceRealTime(ScenarioContext& ctx, double seconds);

}  // namespace dustrun
