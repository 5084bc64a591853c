/*
 * Enrols a wheel with the physics world while it runs, and serves contact and pose read-outs from
 * the state the last step left.
 */
#include "platform/physics/wheel.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

void Wheel::OnStartRunning() {
    world_ = &scene().System<PhysicsWorld>();
    world_->AddWheel(*this);
}

void Wheel::OnStopRunning() {
    if (world_) world_->RemoveWheel(*this);
}

void Wheel::OnDestroy() {
    if (world_) world_->RemoveWheel(*this);
}

bool Wheel::GetGroundHit(WheelHit& hit) const {
    hit = state_.grounded ? state_.hit : WheelHit{};
    return state_.grounded;
}

void Wheel::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    Quat q = t.rotation();
    // An ungrounded wheel hangs at full travel; state_.extension is still 0 before the first step
    // and would draw it fully compressed.
    float extension = state_.grounded ? state_.extension : suspensionDistance;
    position = t.TransformPoint(center) - q * Vec3(0, extension, 0);
    rotation =
        q * AngleAxis(steerAngle, Vec3(0, 1, 0)) * glm::angleAxis(state_.spinAngle, Vec3(1, 0, 0));
}

RigidBody* Wheel::attachedRigidbody() const {
    // Until the world has filled the cache, the parents are searched on each call.
    if (body_) return body_;
    return object().FindInParents<RigidBody>();
}

}  // namespace dustrun
