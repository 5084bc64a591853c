/*
 * Ties a collider to the scene's physics world: starting adds it, stopping removes it, destruction
 * makes the world forget it, and Refresh only marks it stale.
 */
#include "platform/physics/collider.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}
Collider::~Collider() = default;

void Collider::Init() { world_ = &scene().System<PhysicsWorld>(); }
void Collider::OnStartRunning() { world_->AddCollider(*this); }
void Collider::OnStopRunning() { world_->RemoveCollider(*this); }
void Collider::OnDestroy() {
    // Null when Init never ran.
    if (world_) world_->ForgetCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    if (state_->registered && world_) {
        // Sync comes before owner is read; an unregistered collider searches upward from its own
        // object instead.
        world_->Sync();
        return state_->owner;
    }
    for (const Transform* t = &object().transform(); t; t = t->parent())
        if (auto* rb = t->object().Find<RigidBody>()) return rb;
    return nullptr;
}

void Collider::Refresh() {
    state_->dirty = true;
    if (world_) world_->MarkDirty();
}

}  // namespace dustrun
