#pragma once
// Gamepad rumble from the player's car: a knock on every collision, harder with the speed of the
// impact, and a buzz on rough ground from the body's vertical jolts. It asks through
// InputState::Rumble; the desktop passes it on to the pads that can rumble, unless the player
// switched it off in the settings.
#include "platform/core/component.h"

namespace dustrun {

class RigidBody;

class PadRumble : public Component {
  public:
    // ---- designer ----
    float fullImpact = 12.0f;    // impact speed of a full-strength knock, m/s
    float minImpact = 1.0f;      // slower impacts are no knock, m/s
    float knockSeconds = 0.25f;  // s
    float fullJolt = 60.0f;      // vertical acceleration of a full-strength buzz, m/s²
    float minJolt = 15.0f;       // below it the ground is smooth, m/s²
    float buzzStrength = 0.5f;   // strength of the buzz at fullJolt, 0..1

    void Start() override;
    void PhysicsStep() override;
    void OnContactBegin(const Contact& c) override;

  private:
    RigidBody* body_ = nullptr;
    float lastVerticalSpeed_ = 0.0f;  // m/s, + up
    bool started_ = false;
};

}  // namespace dustrun
