#pragma once
// The "drive" step: holds steering, throttle, brake and handbrake on a car until changed.
#include <string>

#include "app/scenario_steps.h"

namespace dustrun {

std::string HoldDrive(ScenarioContext& ctx, const Json& drive);
// Keeps the held inputs on the car (re-attaching after a scene switch).
void ApplyHeldDrive(ScenarioContext& ctx);

}  // namespace dustrun
