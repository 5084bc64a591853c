#pragma once
// A trigger volume that stages traffic: a racing car driving through swaps one traffic object in
// and another out, at most once every 7 game-seconds.
#include "platform/core/component.h"

namespace dustrun {

class SceneObject;

class TRAFFPOINTSCRIPT : public Component {
  public:
    Ref<SceneObject> truck2enable;   // switched on when it fires
    Ref<SceneObject> truck2disable;  // switched off when it fires
    float cooldown = 0.0f;           // game clock before which it cannot fire again, s

    void Start() override { cooldown = 0.0f; }
    void OnOverlapBegin(Collider& other) override;
};

}  // namespace dustrun
