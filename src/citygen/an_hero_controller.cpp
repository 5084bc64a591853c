#include "citygen/an_hero_controller.h"

#include <cmath>

#include "citygen/mouse_look.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

void AN_HeroController::Start() {
    startVector = transform().position();
    rb = GetComponent<RigidBody>();
    Cam = FindLookCamera(*this);
    if (HideCursor) engine().input().pointerLocked = true;
}

void AN_HeroController::Update() {
    ApplyMouseLook(*this, Cam, Sensitivity, xmouse, ymouse, yRotation);
    if (engine().input().GetButtonDown("Jump") && jumpFlag) Jump();
}

void AN_HeroController::Jump() {
    // Force mode acts over one physics step.
    if (rb) rb->AddForce(transform().up() * JumpForce);
}

void AN_HeroController::FixedUpdate() {
    if (!rb) return;
    // The walker never tips over: contacts may lean the capsule, so keep only its heading.
    const Vec3 f = transform().forward();
    const Quat upright = AngleAxis(glm::degrees(std::atan2(f.x, f.z)), Vec3(0.0f, 1.0f, 0.0f));
    if (Immoveble) {
        rb->Teleport(startVector, upright);
        rb->SetVelocity(Vec3(0.0f));
    } else if (glm::dot(transform().up(), Vec3(0.0f, 1.0f, 0.0f)) < 0.9999f) {
        rb->Teleport(transform().position(), upright);
    }
    const InputState& input = engine().input();
    const float v = input.GetAxis("Vertical");
    const float h = input.GetAxis("Horizontal");
    const Transform& t = transform();
    const Vec3 up = t.up();
    moveVector =
        t.forward() * MoveSpeed * v + t.right() * MoveSpeed * h + up * glm::dot(rb->velocity(), up);
    rb->SetVelocity(moveVector);
    rb->SetAngularVelocity(Vec3(0.0f));
}

void AN_HeroController::JumpForAndroid() {
    if (jumpFlag) Jump();
}

void AN_HeroController::Moveble() {
    Immoveble = false;
    engine().input().pointerLocked = true;
}

}  // namespace dustrun
