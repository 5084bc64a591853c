/*
 * Small per-frame behaviours for parts of a car, each a component with its own state, plus the
 * function that registers them. The brake light, suspension and mudguard pieces take a reference
 * in Start and then derive the whole visual state from the car or wheel every frame, so nothing
 * accumulates. Self-righting and the skid trail instead wait on the game clock before acting.
 */
#include "vehicle/effects/car_visuals.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/car_controller.h"

namespace dustrun {

void BrakeLightSwitch::Start() { light_ = Find<MeshRenderer>(); }

void BrakeLightSwitch::Update() {
    if (light_) light_->visible = car->BrakeInput() > 0.0f;
}

bool SelfRighting::LyingStill(const Vec3& up, float speed, float threshold) {
    return up.y <= 0.0f && speed <= threshold;
}

// lastOk_ moves forward on every frame the car is not stuck, so the wait counts only unbroken time
// lying still. The first frame also sets it, because its initial 0 would make a car created late
// in the game look long overdue.
void SelfRighting::Update() {
    double now = scene().time().Now();
    RigidBody* body = Find<RigidBody>();
    float speed = body ? body->speed() : 0.0f;
    if (!seen_ || !LyingStill(transform().up(), speed, m_VelocityThreshold)) {
        seen_ = true;
        lastOk_ = now;
    }
    // With the default 3 s wait, a car last fine at 10 s is righted on the first frame after 13 s.
    if (now > lastOk_ + m_WaitTime) RightCar();
}

void SelfRighting::RightCar() {
    Vec3 forward = transform().forward();
    forward.y = 0.0f;
    // A car standing on end has almost no horizontal part left in its forward axis, and
    // normalizing that would divide by nearly zero. Its up axis is then close to horizontal and
    // gives a usable direction.
    if (glm::dot(forward, forward) < 1e-6f) forward = transform().up() * -1.0f;  // on its nose
    forward.y = 0.0f;
    if (glm::dot(forward, forward) < 1e-6f) forward = Vec3(0, 0, 1);
    forward = glm::normalize(forward);
    Quat upright = glm::quatLookAtLH(forward, Vec3(0, 1, 0));
    Vec3 lifted = transform().position() + Vec3(0, 1, 0);
    if (RigidBody* body = Find<RigidBody>())
        body->Teleport(lifted, upright);
    else
        transform().SetPositionAndRotation(lifted, upright);
    // Restarts the wait, so a car that lands badly gets the full time again before another lift.
    lastOk_ = scene().time().Now();
}

void SuspensionFollower::Start() {
    // Both positions are local, so the offset is meaningful only while the two objects share a
    // parent space.
    offset_ = transform().localPosition - wheel->transform().localPosition;
}

void SuspensionFollower::Update() {
    transform().localPosition = wheel->transform().localPosition + offset_;
}

void MudguardSteer::Start() { rest_ = transform().localRotation; }

void MudguardSteer::Update() {
    // Turning from the stored rest rotation, not the current one, keeps the steer angle from
    // adding up frame after frame.
    transform().localRotation =
        rest_ * glm::angleAxis(glm::radians(carController->CurrentSteerAngle()), Vec3(0, 1, 0));
}

void SkidTrailLifetime::Update() {
    // A trail still attached to a parent is left alone. The flag makes the delayed destruction be
    // requested once, not every frame after detaching.
    if (scheduled_ || transform().parent()) return;
    scheduled_ = true;
    scene().Destroy(&object(), m_PersistTime);
}

void RegisterCarVisualTypes(TypeRegistry& r) {
    r.AddComponentType<BrakeLightSwitch>("BrakeLightSwitch")
        .FIELD_OF(BrakeLightSwitch, car)
        .Required("the car whose foot brake lights the lamps");
    r.AddComponentType<SelfRighting>("SelfRighting")
        .FIELDS_OF(SelfRighting, m_WaitTime, m_VelocityThreshold);
    r.AddComponentType<SuspensionFollower>("SuspensionFollower")
        .FIELD_OF(SuspensionFollower, wheel)
        .Required("the wheel mesh the suspension hangs from");
    r.AddComponentType<MudguardSteer>("MudguardSteer")
        .FIELD_OF(MudguardSteer, carController)
        .Required("the car whose steer angle turns the mudguard");
    r.AddComponentType<SkidTrailLifetime>("SkidTrailLifetime")
        .FIELD_OF(SkidTrailLifetime, m_PersistTime);
}

}  // namespace dustrun
