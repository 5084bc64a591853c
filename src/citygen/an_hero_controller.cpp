/*
 * Turns the walker each frame and sets its velocity each physics step, both through the rigid body
 * looked up in Start. The overlap callbacks maintain jumpFlag, which gates the key jump in Update
 * as well as JumpForAndroid. Without a body, only the look still works.
 */
#include "citygen/an_hero_controller.h"

#include "citygen/mouse_look.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

void AN_HeroController::Start() {
    startVector = transform().position();
    rb = Find<RigidBody>();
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

void AN_HeroController::PhysicsStep() {
    if (!rb) return;
    if (Immoveble) {
        // The current rotation is passed back in, so mouse look still turns a pinned walker.
        rb->Teleport(startVector, transform().rotation());
        rb->SetVelocity(Vec3(0.0f));
    }
    const InputState& input = engine().input();
    const float v = input.GetAxis("Vertical");
    const float h = input.GetAxis("Horizontal");
    const Transform& t = transform();
    const Vec3 up = t.up();
    // SetVelocity replaces the whole vector, so the part along up is carried over: at v = 1, h = 0
    // and a fall of 3 m/s the result is 30 forward and 3 down.
    moveVector =
        t.forward() * MoveSpeed * v + t.right() * MoveSpeed * h + up * glm::dot(rb->velocity(), up);
    rb->SetVelocity(moveVector);
}

void AN_HeroController::JumpForAndroid() {
    if (jumpFlag) Jump();
}

void AN_HeroController::Moveble() {
    Immoveble = false;
    engine().input().pointerLocked = true;
}

}  // namespace dustrun
