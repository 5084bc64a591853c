#pragma once
// Gamepad rumble from the player's car: a knock on every collision, harder with the speed of the
// impact, a buzz from the body's vertical jolts (a landing, a kerb), and a lighter buzz, growing
// with speed, while a wheel rolls on loose ground (a dirt or gravel road, or off the road on the
// terrain). The roads are smooth planes to the physics, so the dirt road is felt through what
// it is, not through jolts: tarmac stays quiet. It asks through
// InputState::Rumble; the desktop passes it on to the pads that can rumble, unless the player
// switched it off in the settings.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class RigidBody;
class Wheel;

class PadRumble : public Component {
  public:
    // ---- designer ----
    float fullImpact = 12.0f;      // impact speed of a full-strength knock, m/s
    float minImpact = 1.0f;        // slower impacts are no knock, m/s
    float knockSeconds = 0.25f;    // s
    float fullJolt = 60.0f;        // vertical acceleration of a full-strength buzz, m/s²
    float minJolt = 15.0f;         // below it the ground is smooth, m/s²
    float buzzStrength = 0.5f;     // strength of the buzz at fullJolt, 0..1
    float roughStrength = 0.25f;   // buzz on loose ground at roughFullSpeed, 0..1
    float roughFullSpeed = 25.0f;  // m/s
    float roughMinSpeed = 3.0f;    // slower, loose ground is not felt, m/s

    void Start() override;
    void PhysicsStep() override;
    void OnContactBegin(const Contact& c) override;

  private:
    bool OnLooseGround() const;

    RigidBody* body_ = nullptr;
    std::vector<Ref<Wheel>> wheels_;
    float lastVerticalSpeed_ = 0.0f;  // m/s, + up
    bool started_ = false;
};

}  // namespace dustrun
