#pragma once
// On a traffic car: pins it for a moment when the player's car or an opponent runs into it.
#include "platform/core/component.h"

namespace dustrun {

class RigidBody;

class dragscript : public Component {
  public:
    Ref<RigidBody> trafcar;  // the traffic car's own body

    void OnContactBegin(const Contact& collision) override;
    void Update() override;
};

}  // namespace dustrun
