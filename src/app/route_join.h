#pragma once
// Brings a car that stands off its route onto it: until the car is near the joining point the
// route tracker rests and its target waits on that point, facing the way the route runs there,
// so the AI driver heads straight for it, slowing in time to turn onto the route there; then
// the tracker takes over. (Left to
// itself, the tracker would count a route point beside a far-off car as passed and run its
// target away along the route.)
#include "platform/core/component.h"

namespace dustrun {

class CarAIControl;
class WaypointCircuit;
class WaypointProgressTracker;

class RouteJoin : public Component {
  public:
    Ref<WaypointProgressTracker> tracker;
    Ref<CarAIControl> driver;  // slowed for the turn onto the route
    Ref<WaypointCircuit> route;
    float joinDistance = 0.0f;  // m along the route where the car joins it
    float joinRadius = 10.0f;   // m from the joining point at which the tracker takes over

    bool joined() const { return joined_; }
    void Start() override;
    void Update() override;

  private:
    bool joined_ = false;
};

}  // namespace dustrun
