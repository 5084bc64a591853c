#pragma once
// The AI driver at the wheel of the player's car: a route tracker and a CarAIControl tuned as
// the opponents are, which take the car over from the player's input. The car still obeys the
// level: it moves only while drivable.
#include "platform/core/component.h"

namespace dustrun {

class CarAIControl;
class SceneObject;
class WaypointCircuit;
class WaypointProgressTracker;

// Puts the autopilot on `car`, following `route`; returns the driver (null without a
// CarController on the car).
CarAIControl* AttachAutopilot(SceneObject& car, WaypointCircuit& route);

}  // namespace dustrun
