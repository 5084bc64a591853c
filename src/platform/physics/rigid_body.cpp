/*
 * Passes velocity, force and pose calls on to a Bullet body that is built on demand. Access goes
 * through bullet(), which yields null without a world or registration; velocities then read as
 * zero and pushes are dropped. Centre of mass changes only mark the state dirty, and the world
 * applies them when it next rebuilds the body.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/physics_world.h"

namespace dustrun {

RigidBody::RigidBody() : state_(std::make_unique<BodyState>()) {}
RigidBody::~RigidBody() = default;

void RigidBody::Init() { world_ = &scene().System<PhysicsWorld>(); }
void RigidBody::OnStartRunning() { world_->AddBody(*this); }
void RigidBody::OnStopRunning() { world_->RemoveBody(*this); }
void RigidBody::OnDestroy() {
    // world_ is still null if Init never ran.
    if (world_) world_->RemoveBody(*this);
}

btRigidBody* RigidBody::bullet() const {
    if (!world_ || !state_->registered) return nullptr;
    // Building on demand changes the body, hence the const_cast. Do not keep the pointer: a
    // rebuild replaces the Bullet object.
    world_->EnsureBuilt(const_cast<RigidBody&>(*this));
    return state_->body.get();
}

Vec3 RigidBody::velocity() const {
    btRigidBody* b = bullet();
    return b ? FromBt(b->getLinearVelocity()) : Vec3(0.0f);
}

void RigidBody::SetVelocity(const Vec3& v) {
    if (btRigidBody* b = bullet(); b && !isKinematic) {
        b->setLinearVelocity(ToBt(v));
        // A sleeping body would not move with its new velocity until something woke it.
        b->activate();
    }
}

Vec3 RigidBody::angularVelocity() const {
    btRigidBody* b = bullet();
    return b ? FromBt(b->getAngularVelocity()) : Vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
    if (btRigidBody* b = bullet(); b && !isKinematic) {
        b->setAngularVelocity(ToBt(w));
        b->activate();
    }
}

float RigidBody::speed() const { return glm::length(velocity()); }

// For 4 kg and a value of 8, Force gives 2 m/s², Acceleration 8 m/s², Impulse 2 m/s at once and
// VelocityChange 8 m/s. All act at the centre of mass, so none adds spin.
void RigidBody::AddForce(const Vec3& f, ForceMode m) {
    btRigidBody* b = bullet();
    if (!b || isKinematic) return;
    btVector3 v = ToBt(f);
    btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    switch (m) {
        case ForceMode::Force:
            b->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(v * mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + v);
            break;
    }
    b->activate();
}

Vec3 RigidBody::centerOfMass() const {
    // Called for its side effect: a pending rebuild may still move com.
    bullet();
    return state_->com;
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
    state_->com = local;
    // Stops PlaceCentreOfMass from working out its own centre.
    state_->customCom = true;
    state_->dirty = true;
    if (world_) world_->MarkDirty();
}

void RigidBody::ResetCenterOfMass() {
    state_->customCom = false;
    state_->dirty = true;
    if (world_) world_->MarkDirty();
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (btRigidBody* b = bullet()) return FromBt(b->getCenterOfMassPosition());
    return transform().TransformPoint(state_->com);
}

void RigidBody::Teleport(const Vec3& position, const Quat& rotation) {
    Transform& t = transform();
    // Set before bullet(), which may build the body from this transform.
    t.SetPositionAndRotation(position, rotation);
    btRigidBody* b = bullet();
    if (!b) return;
    // With com at (0, 1, 0), an unrotated jump to (5, 0, 0) puts the Bullet body at (5, 1, 0).
    btTransform x = ToBt(position + rotation * state_->com, rotation);
    b->setCenterOfMassTransform(x);  // also the interpolation pose: a kinematic jump pushes nothing
    // Without this, queries before the next step would look for the body at its old place.
    if (world_ && state_->inWorld) world_->bullet().updateSingleAabb(b);
    state_->writtenPos = t.position();
    state_->writtenRot = t.rotation();
    state_->lagSteps = 0;  // whatever a free body still owed happened before the jump
    b->activate();
}

void RigidBody::Stop() {
    if (btRigidBody* b = bullet()) {
        b->clearForces();
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
}

}  // namespace dustrun
