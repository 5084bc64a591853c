#pragma once
// The "drive" step: takes the car over from its own driver and holds steering, throttle, brake
// and handbrake on it until changed; {"handback": true} gives the car back to its own driver.
#include <string>

#include "app/scenario_steps.h"

namespace dustrun {

std::string HoldDrive(ScenarioContext& ctx, const Json& drive);
// Keeps the held inputs on the car (re-attaching after a scene switch).
void ApplyHeldDrive(ScenarioContext& ctx);

}  // namespace dustrun
