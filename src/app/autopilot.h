#pragma once
// The AI driver at the wheel of the player's car: a route tracker and a CarAIControl tuned as
// the opponents are, which take the car over from the player's input. The car still obeys the
// level: it moves only while drivable. A car that starts off its route (free roam, the drift
// map) first drives to the nearest point of it; on the drift map a drift driver on top of the
// AI kicks the tail out and holds slides round the circle.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class CarAIControl;
class SceneObject;
class WaypointCircuit;
class WaypointProgressTracker;

// m along the route to where it passes closest to `position` (seen from above).
float NearestRouteDistance(WaypointCircuit& route, const Vec3& position);

// What the route runs on: the grip the autopilot plans its speed with, and on the drift pad
// the drift driver.
enum class AutopilotRoad { Asphalt, Dirt, DriftPad };

// Puts the autopilot on `car`, following `route` from where it passes closest to the car.
// Returns the AI driver (null without a CarController on the car).
CarAIControl* AttachAutopilot(SceneObject& car, WaypointCircuit& route,
                              AutopilotRoad road = AutopilotRoad::Asphalt);

class Scene;
// The autopilot on the player's car of a level in `mode`, on the mode's route and road (the
// circuit, the rally's dirt loop, free roam on the dirt loop, the drift circle). Null when the
// level has no car or no route for the mode.
CarAIControl* AttachModeAutopilot(Scene& level, const std::string& mode);

}  // namespace dustrun
