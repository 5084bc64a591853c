#pragma once
// Feeds the HUD's minimap: the course's roads once, then every frame the player's car, the
// opponents and the next trigger of the course the player has not passed yet.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class levelmanagerscript;
class MiniMap;
class SceneObject;
class WaypointCircuit;

class CourseMap : public Component {
  public:
    // ---- designer settings ----
    Ref<levelmanagerscript> manager;          // whose cars are shown
    std::vector<Ref<WaypointCircuit>> roads;  // drawn as the map's roads
    // The course's triggers in driving order, the finish last: the first the player has not
    // passed is ringed, and the finish once all the others are.
    std::vector<Ref<SceneObject>> checks;
    float sampleSpacing = 4.0f;  // m between points of a drawn road
    // The race mode the map is shown in; empty: whatever the mode.
    std::string mode;

    void Start() override;
    void Update() override;

  private:
    static bool PassedByPlayer(const SceneObject& check);
    Ref<MiniMap> map_;
};

}  // namespace dustrun
