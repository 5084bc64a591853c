#pragma once
// What a player does when the car is stuck against something: presses reset. The autopilot's
// car that has stood still for a few seconds while drivable goes back to its last checkpoint,
// as the reset button puts it, and rejoins its route where it passes closest.
#include "platform/core/component.h"

namespace dustrun {

class CarController;
class RouteJoin;
class WaypointCircuit;
class WaypointProgressTracker;
class helpscript;

class AutopilotRecovery : public Component {
  public:
    Ref<CarController> car;
    Ref<helpscript> help;  // the car's, which knows the last checkpoint
    Ref<WaypointProgressTracker> tracker;
    Ref<WaypointCircuit> route;
    Ref<RouteJoin> join;        // nothing is done before the car has joined its route
    float stuckSeconds = 4.0f;  // game-seconds standing before the reset
    float stuckMph = 1.0f;      // slower than this counts as standing

    int resets() const { return resets_; }
    void PhysicsStep() override;

  private:
    float standing_ = 0.0f;  // game-seconds standing so far
    int resets_ = 0;
};

}  // namespace dustrun
