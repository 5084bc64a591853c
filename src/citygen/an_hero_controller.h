#pragma once
// Walks a rigid-body character through the city: mouse look, input sets the horizontal
// velocity, gravity and jumps keep the vertical part.
#include "platform/core/component.h"

namespace dustrun {

class RigidBody;

class AN_HeroController : public Component {
  public:
    // ---- designer settings ----
    float MoveSpeed = 30.0f;    // m/s at full input
    float JumpForce = 200.0f;   // N, applied for one physics step
    float Sensitivity = 70.0f;  // degrees of turn per unit of mouse input per second
    bool HideCursor = true;     // lock and hide the pointer at start-up
    bool Immoveble = false;     // pinned to its start position
    bool AndroidControl = false;

    // ---- run-time state ----
    bool jumpFlag = true;  // touching something, so it may jump
    float xmouse = 0.0f;   // this frame's turn, degrees
    float ymouse = 0.0f;   // this frame's tilt, degrees
    Ref<RigidBody> rb;
    Vec3 moveVector{0.0f};   // last velocity set, m/s
    Vec3 startVector{0.0f};  // position at start-up, m
    Transform* Cam = nullptr;
    float yRotation = 0.0f;  // camera tilt, degrees, -85..60

    void Start() override;
    void Update() override;
    void PhysicsStep() override;
    void OnOverlapStep(Collider&) override { jumpFlag = true; }
    void OnOverlapEnd(Collider&) override { jumpFlag = false; }

    void JumpForAndroid();
    void Moveble();

  private:
    void Jump();
};

}  // namespace dustrun
