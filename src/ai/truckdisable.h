#pragma once
// A trigger volume that shows a group (a truck stop, parked trucks) only while the player's car
// is inside and for two seconds after it leaves.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class SceneObject;

class truckdisable : public Component {
  public:
    bool disable = false;                      // unused
    float after = 0.0f;                        // unused
    std::vector<Ref<SceneObject>> showobject;  // shown while the player is near
    float lasttime = 0.0f;  // game clock of the latest step with the player inside

    void OnOverlapStep(Collider& other) override;
    void Update() override;
};

}  // namespace dustrun
