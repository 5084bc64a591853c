#pragma once
// Keeps a computer-driven car moving among the traffic: puts it back on the nearest of its
// waypoints when it stalls or falls below a height, and nearly stops it for a moment when it
// hits a truck.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class RigidBody;
class SceneObject;

class carsmanager : public Component {
  public:
    // ---- designer settings ----
    std::vector<Ref<SceneObject>> waypoints;  // points the car may be put back on
    Ref<RigidBody> aicar;                     // the car's body
    // Below this height the car counts as fallen off the map, m. The rule was written for
    // maps whose ground lies above 105 m; ours sets it to its own floor.
    float minheight = 105.0f;

    // ---- run-time state ----
    float mindistance = 1e9f;  // smallest distance of the current search, m
    int nearestwaypoint = 0;
    bool reset = false;          // the stall timer has been started (first stall only)
    bool startchecking = false;  // stall detection armed
    float resetin = 0.0f;        // game clock when the stall timer started, s
    float damptime = 0.0f;       // game clock until which the car is held after a truck hit, s
    float checkin = 0.0f;        // game clock of the last put-back plus 10 s
    bool tok = false;            // the hold drag is on and must be released

    void OnContactBegin(const Contact& collision) override;
    void PhysicsStep() override;

  private:
    void getnearestwaypoint();
};

}  // namespace dustrun
