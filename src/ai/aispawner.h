#pragma once
// Puts one opponent on a circuit at this object's pose, without the level controller. It neither
// starts the car nor releases its driver.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace dustrun {

class WaypointCircuit;
class WaypointProgressTracker;

class aispawner : public Component {
  public:
    // ---- designer settings ----
    Ref<WaypointCircuit> circuit;
    std::vector<TemplateRef> aicars;  // opponent car templates: the first is used; none, no car

    // ---- run-time state ----
    WaypointProgressTracker* aiscript() const { return aiscript_; }  // the spawned car's tracker

    void Start() override;

  private:
    Ref<WaypointProgressTracker> aiscript_;
};

}  // namespace dustrun
