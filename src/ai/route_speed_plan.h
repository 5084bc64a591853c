#pragma once
// The fastest speed at each point of a closed route that a car can still brake down from in
// time for every bend ahead and then hold through that bend, from two grip figures. Built once
// per car and route; a lookup is an index into a table.
#include <vector>

namespace dustrun {

class WaypointCircuit;

class RouteSpeedPlan {
  public:
    // cornering: m/s² of sideways grip the car may use in a bend; braking: m/s² it may count
    // on to slow before one. Either at or below 0 leaves the plan empty (no limit).
    void Build(WaypointCircuit& route, float cornering, float braking);
    void Clear() { speeds_.clear(); }
    bool empty() const { return speeds_.empty(); }
    // m/s allowed at `distance` m along the route (any value wraps); a very large number on an
    // empty plan.
    float SpeedAt(float distance) const;

    static constexpr float kStep = 2.0f;  // m between the plan's samples

  private:
    std::vector<float> speeds_;  // m/s, one per kStep along the loop
    float length_ = 0.0f;        // m, the route's loop
};

}  // namespace dustrun
