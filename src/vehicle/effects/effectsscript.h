#pragma once
// The ground under the player's car: its trigger volume touches whatever the car stands on.
// On terrain the wheels throw dirt while the player accelerates or rolls faster than 20 mph
// without braking, and the controller's road effects (tyre smoke, skid sound) are off; on any
// other surface they are on.
#include "platform/core/component.h"

namespace dustrun {

class CarController;
class ParticleEmitter;
class RigidBody;
class SceneObject;

class effectsscript : public Component {
  public:
    // ---- designer ----
    Ref<ParticleEmitter> dirtthrow;  // dirt thrown by the wheels
    Ref<CarController> CONTROLLER;   // receives roadeffect
    Ref<SceneObject> nonbrake;       // shown when dirt is thrown
    Ref<RigidBody> car;              // the car body, for its speed

    // The rule for one contact, given the other object's tag and the shared inputs: sets
    // roadeffect and returns whether dirt is thrown.
    static bool ThrowsDirt(bool onTerrain, float throttle, float footbrake, float speedMph);

    void OnOverlapStep(Collider& other) override;
};

}  // namespace dustrun
