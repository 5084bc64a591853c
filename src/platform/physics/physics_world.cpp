/*
 * Runs a scene's Bullet world: it keeps the registered bodies, colliders and wheels, advances them
 * one step at a time and answers ray queries. Adding a component edits lists and sets dirty flags,
 * and Sync later rebuilds what is flagged; removal also takes objects out of Bullet at once.
 * Simulate carries outside moves into Bullet, applies wheels and drag, steps Bullet, moves the
 * free bodies itself, sweeps the fast ones and writes poses back before contacts are collected.
 * The stages share BodyState, so their order matters: the sweep starts from the pre-step position,
 * and the next step compares against the pose written back.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/kept_heap.h"
#include "platform/core/scene_object.h"
#include "platform/heightfield/heightfield.h"
#include "platform/physics/collider.h"
#include "platform/physics/level_dynamics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"

namespace dustrun {

namespace {

// Group and mask first, then: colliders of one body never pair with each other.
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        // Zero exempts an object from the same-body rule: 0 against 0 may pair, 3 against 4 may
        // pair, 3 against 3 is refused.
        int b0 = static_cast<btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
        int b1 = static_cast<btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
        return b0 == 0 || b0 != b1;
    }
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
  public:
    RayCallback(const btVector3& from, const btVector3& to, bool hitTriggers,
                const btCollisionObject* ignore)
        : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers), ignore_(ignore) {
        // The ray is let through to every group, and triggers are sorted out in needsCollision by
        // their no-contact flag, since hitTriggers is chosen per query.
        m_collisionFilterGroup = group::kAll;
        m_collisionFilterMask = group::kAll;
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A body's solid colliders are children of one compound object, so this single comparison
        // passes the ray through them all.
        if (o == ignore_) return false;
        return hitTriggers_ ||
               !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a compound Bullet puts the child's index in m_triangleIndex. It has to be copied
        // here because the shape info lives only during this call. For a triangle mesh the value
        // is a triangle number, which ColliderOf ignores when the object belongs to a single
        // collider.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int childIndex = -1;

  private:
    bool hitTriggers_;
    const btCollisionObject* ignore_;
};

// The absolute value makes q and -q, the same rotation, compare equal. The rotation limit of 1e-6
// is a half angle of about 0.0014 rad, so turns below roughly 0.16 degrees do not count as a move.
bool Moved(const Vec3& p, const Quat& q, const Vec3& refP, const Quat& refQ) {
    constexpr float kPosition = 1e-4f;  // m
    constexpr float kRotation = 1e-6f;  // 1 - |cos(half angle)|
    Vec3 d = p - refP;
    return glm::dot(d, d) > kPosition * kPosition ||
           1.0f - std::fabs(glm::dot(q, refQ)) > kRotation;
}

}  // namespace

// Bullet allocates through the same router as new, so that a world built inside a kept heap
// lives in it whole: from the start (shapes may come before any world) and again with each world,
// should anything have set another allocator meanwhile.
void RouteBulletAllocations() { btAlignedAllocSetCustom(&RoutedAllocate, &RoutedFree); }
// The value only gives the call a place to run: the allocator is set during this file's static
// initialisation.
const bool kBulletRouted = (RouteBulletAllocations(), true);

// Members are initialised in the order the class declares them, not the order written here, so
// scene_ must stay declared ahead of the Bullet parts for its comma expression to run first. The
// world holds plain pointers to the dispatcher, broad phase, solver and configuration, which
// therefore have to outlive it.
PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_((RouteBulletAllocations(), scene)),  // before Bullet's parts below are made
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<LevelDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                  solver_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>()),
      wheelSolver_(*world_) {
    world_->setGravity(ToBt(gravity_));
    // The pair cache keeps just the pointer; filter_ owns the callback and must live as long as
    // pairs can be tested.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Statics only change when we move them (and then update their bounds ourselves).
    world_->setForceUpdateAllAabbs(false);
}

// Goes from the last index down because each removal shrinks the array and Bullet fills a gap with
// the last object; an upward walk would skip some.
PhysicsWorld::~PhysicsWorld() {
    // Components leave in OnStopRunning before the scene drops its systems; whatever is still in
    // the world belongs to components that never woke.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    structureDirty_ = true;
    // Each btRigidBody carries its own gravity, and Bullet's setGravity passes over sleeping
    // bodies, so all of them are flagged for the next Sync.
    for (RigidBody* b : bodies_) b->state_->dirty = true;
}

// ---- registration ----

void PhysicsWorld::AddBody(RigidBody& b) {
    BodyState& s = *b.state_;
    if (s.registered) return;
    // The number is drawn once and survives removal and re-adding; zero means none has been drawn
    // yet.
    if (s.id == 0) s.id = nextBodyId_++;
    s.registered = true;
    s.dirty = true;
    bodies_.push_back(&b);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    BodyState& s = *b.state_;
    if (!s.registered) return;
    // Cleared before anything else so that FindOwner no longer offers this body to the colliders
    // detached below.
    s.registered = false;
    RemoveBodyFromWorld(b);
    // Contacts are told while the child and trigger lists are still whole; DetachCollider and the
    // clears below empty them.
    for (Collider* c : s.children) contacts_.OnRemoved(*c);
    for (Collider* c : s.triggers) contacts_.OnRemoved(*c);
    // Walks the world's list rather than s.triggers, because DetachCollider erases from s.triggers
    // and would invalidate an iteration over it. The colliders stay registered and dirty, so they
    // can find another owner or become static.
    for (Collider* c : colliders_)
        if (c->state_->owner == &b) DetachCollider(*c);
    s.children.clear();
    s.triggers.clear();
    for (Wheel* w : s.wheels) w->body_ = nullptr;
    s.wheels.clear();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    s.dirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider& c) {
    ColliderState& s = *c.state_;
    if (s.registered) return;
    if (s.id == 0) s.id = nextColliderId_++;
    s.registered = true;
    s.dirty = true;
    colliders_.push_back(&c);
    // watches_ runs parallel to colliders_: FollowTransforms takes its count from one and indexes
    // the other, so entries must be added and erased in both together.
    watches_.push_back({&c, c.state_.get(), &c.object().transform()});
    if (auto* t = dynamic_cast<TerrainCollider*>(&c)) terrains_.push_back(t);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState& s = *c.state_;
    if (!s.registered) return;
    s.registered = false;
    // Must precede the erasures while the collider's owner and Bullet object are still known.
    DetachCollider(c);
    contacts_.OnRemoved(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                  [&](const StaticWatch& w) { return w.collider == &c; }),
                   watches_.end());
    terrains_.erase(std::remove(terrains_.begin(), terrains_.end(), &c), terrains_.end());
    structureDirty_ = true;
}

// OnForgotten runs even for a collider removed earlier, when RemoveCollider returns at once.
void PhysicsWorld::ForgetCollider(Collider& c) {
    RemoveCollider(c);
    contacts_.OnForgotten(c);
}

void PhysicsWorld::AddWheel(Wheel& w) {
    if (std::find(wheels_.begin(), wheels_.end(), &w) == wheels_.end()) wheels_.push_back(&w);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveWheel(Wheel& w) {
    wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), &w), wheels_.end());
    if (w.body_) {
        auto& list = w.body_->state_->wheels;
        list.erase(std::remove(list.begin(), list.end(), &w), list.end());
        // The remaining wheels must share the body's mass anew; Simulate recomputes it before the
        // next wheel step.
        w.body_->state_->wheelsChanged = true;
    }
    w.body_ = nullptr;
    w.state_.grounded = false;
    structureDirty_ = true;
}

void PhysicsWorld::DetachCollider(Collider& c) {
    ColliderState& s = *c.state_;
    // Only static colliders and triggers have an object of their own. A solid part of a body has
    // none and leaves Bullet when its dirty owner is rebuilt.
    if (s.object && s.inWorld) world_->removeCollisionObject(s.object.get());
    s.inWorld = false;
    if (s.owner) {
        BodyState& bs = *s.owner->state_;
        bs.dirty = true;
        bs.triggers.erase(std::remove(bs.triggers.begin(), bs.triggers.end(), &c),
                          bs.triggers.end());
        // The compound keeps a pointer to the shape until the body is rebuilt at the next Sync,
        // so the shape stays alive with the collider until then.
    }
    s.owner = nullptr;
    s.childIndex = -1;
    s.dirty = true;
}

// Takes the nearest registered body, starting at the collider's own object. An unregistered body
// is passed over, so a collider beneath it goes to a registered body further up, or becomes static
// if there is none.
RigidBody* PhysicsWorld::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.object().transform(); t; t = t->parent())
        if (auto* rb = t->object().Find<RigidBody>(); rb && rb->state_->registered) return rb;
    return nullptr;
}

void PhysicsWorld::EnsureBuilt(RigidBody& b) {
    if (structureDirty_ || b.state_->dirty) Sync();
    RefreshBodySettings(b);  // a mass set just now counts for the force that follows
    // Tested again because the refresh can leave the body dirty after the first Sync has already
    // cleared it.
    if (b.state_->dirty) Sync();
}

// ---- the step ----

void PhysicsWorld::FollowTransforms() {
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body) continue;
        const Transform& t = b->object().transform();
        Vec3 p;
        Quat q;
        t.GetWorldPose(p, q);
        if (s.builtKinematic) {
            // Bullet derives the pushing velocity from the move between steps.
            s.body->setWorldTransform(ToBt(p + q * s.com, q));
        } else if (Moved(p, q, s.writtenPos, s.writtenRot)) {
            // The pose differs from the one WriteBack stored, so something other than the
            // simulation moved the object.
            b->Teleport(p, q);
            s.lagSteps = 0;  // a free body put elsewhere starts again from there
        }
    }
    // Static colliders rarely move, and a level may hold thousands: each step looks at a share
    // of them in turn, so a moved one follows within a few steps (Refresh() makes it at once).
    std::size_t n = colliders_.size();
    // The outer minimum keeps a small level from checking a collider twice in one step, and makes
    // the budget 0 when there are none, so watches_ is not indexed while empty.
    std::size_t budget = std::min(
        n, std::clamp(n / kStaticShare + 1, kMinStaticChecksPerStep, kStaticChecksPerStep));
    for (std::size_t k = 0; k < budget; ++k) {
        // Removals can leave the cursor beyond the end, which is why the range is tested just
        // before use.
        if (staticCursor_ >= n) staticCursor_ = 0;
        const StaticWatch& w = watches_[staticCursor_++];
        ColliderState& s = *w.state;
        // Owned and absent colliders still use up a turn of the budget.
        if (s.owner || !s.object || !s.inWorld) continue;
        const Transform& t = *w.transform;
        Vec3 p;
        Quat q;
        t.GetWorldPose(p, q);
        if (!Moved(p, q, s.worldPos, s.worldRot)) continue;
        s.worldPos = p;
        s.worldRot = q;
        s.object->setWorldTransform(
            ToBt(t.TransformPoint(w.collider->center) + q * s.shape->origin, q));
        // Bullet refreshes bounds of active objects only, so without this call the broad phase
        // would keep the static at its old place.
        world_->updateSingleAabb(s.object.get());
    }
}

// Dividing by 1 + drag * dt keeps the factor between 0 and 1 however large the drag. With drag 100
// and dt 0.02 the speed falls to a third, where 1 - drag * dt would give -1 and reverse it.
// Negative drag counts as zero.
void PhysicsWorld::ApplyDrag(float dt) {
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body || s.builtKinematic) continue;
        float linear = 1.0f / (1.0f + std::max(b->drag, 0.0f) * dt);
        float angular = 1.0f / (1.0f + std::max(b->angularDrag, 0.0f) * dt);
        s.body->setLinearVelocity(s.body->getLinearVelocity() * linear);
        s.body->setAngularVelocity(s.body->getAngularVelocity() * angular);
    }
}

void PhysicsWorld::PlaceBodyTriggers() {
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body) continue;
        // Triggers are separate objects outside the compound, so Bullet does not carry them along.
        // Each entry must already have its object, as it is used unchecked.
        for (Collider* c : s.triggers)
            c->state_->object->setWorldTransform(s.body->getWorldTransform() * c->state_->local);
    }
}

// With no cars at all every place counts as far.
bool PhysicsWorld::FarFromEveryCar(const btVector3& at) const {
    for (const btVector3& car : carSpots_)
        if (car.distance2(at) < kFarFromCars * kFarFromCars) return false;
    return true;
}

// What Bullet's step does to a body that touches nothing: gravity and forces, then the move. One
// that nothing pushes moves at its own speed and spin, so far from the cars it may make up
// several steps in one.
void PhysicsWorld::MoveFreeBodies(float dt) {
    // Positions are gathered in a pass of their own because a free body may stand before a car in
    // bodies_. A car here is any built body with wheels.
    carSpots_.clear();
    for (RigidBody* b : bodies_)
        if (b->state_->body && !b->state_->wheels.empty())
            carSpots_.push_back(b->state_->body->getCenterOfMassPosition());
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.free || !s.body) continue;
        btRigidBody& body = *s.body;
        // Gravity counts as a push, so a body under it moves every step and only a weightless one
        // can fall behind.
        const bool pushed = !body.getTotalForce().fuzzyZero() ||
                            !body.getTotalTorque().fuzzyZero() || !body.getGravity().fuzzyZero();
        const btVector3 velocity = body.getLinearVelocity(), spin = body.getAngularVelocity();
        btTransform next;
        // With 2 steps owed and a new force, the body first travels 2 * dt at the saved velocity,
        // then gets its current velocity back and takes this step normally.
        if (s.lagSteps > 0 && (pushed || velocity != s.lagVelocity || spin != s.lagSpin)) {
            // Pushed or set moving anew: first the steps owed, as they went by.
            body.setLinearVelocity(s.lagVelocity);
            body.setAngularVelocity(s.lagSpin);
            body.predictIntegratedTransform(dt * static_cast<float>(s.lagSteps), next);
            body.proceedToTransform(next);
            body.setLinearVelocity(velocity);
            body.setAngularVelocity(spin);
            s.lagSteps = 0;
        }
        // If kFarStride were 4, three steps would be put off and the fourth would move the body by
        // 4 * dt. Distance is checked only when a run begins, so a car coming near does not cut it
        // short.
        if (!pushed && s.lagSteps + 1 < kFarStride &&
            (s.lagSteps > 0 || FarFromEveryCar(body.getCenterOfMassPosition()))) {
            if (s.lagSteps == 0) {
                s.lagVelocity = velocity;
                s.lagSpin = spin;
            }
            ++s.lagSteps;
            continue;
        }
        // A pushed body arrives with lagSteps at 0, so gravity and forces act over a single dt;
        // the longer span is used only for unpushed motion.
        const float span = dt * static_cast<float>(s.lagSteps + 1);  // s
        s.lagSteps = 0;
        body.applyGravity();
        body.integrateVelocities(span);
        body.predictIntegratedTransform(span, next);
        body.proceedToTransform(next);
        body.updateInertiaTensor();
        // Bullet clears forces only on bodies in its world; here they would otherwise pile up from
        // step to step.
        body.clearForces();
    }
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        // A skipped body keeps its object's old pose and the matching written pose, so the next
        // FollowTransforms sees no outside move.
        if (!s.body || s.builtKinematic || !s.body->isActive() || s.lagSteps > 0) continue;
        const btTransform& x = s.body->getWorldTransform();
        Quat q = FromBt(x.getRotation());
        // Bullet's origin is the centre of mass; this undoes the p + q * com used on the way in.
        Vec3 p = FromBt(x.getOrigin()) - q * s.com;
        Transform& t = b->object().transform();
        t.SetPositionAndRotation(p, q);
        // Read back rather than copied from p and q, so rounding in the transform is not taken for
        // a move next step.
        t.GetWorldPose(s.writtenPos, s.writtenRot);
    }
}

void PhysicsWorld::Simulate(float dt) {
    for (RigidBody* b : bodies_) RefreshBodySettings(*b);
    Sync();
    FollowTransforms();
    WheelGround& ground = wheelSolver_.ground();
    // Fields are gathered afresh each step because terrains may have moved, been rebuilt or left.
    ground.ClearFields();
    for (TerrainCollider* t : terrains_) {
        ColliderState& s = *t->state_;
        const HeightfieldSource* source = t->Find<HeightfieldSource>();
        if (s.inWorld && s.object && s.shape && source)
            ground.AddField(*s.object, source->heightfield(), *t, ToBt(s.shape->origin));
    }
    btVector3 g = ToBt(gravity_);
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body || s.builtKinematic || s.wheels.empty()) continue;
        if (s.wheelsChanged) {
            WheelSolver::ComputeSprungMasses(*b, s);
            s.wheelsChanged = false;
        }
        wheelSolver_.Step(s, b->useGravity ? g : btVector3(0, 0, 0), dt);
    }
    ApplyDrag(dt);
    PlaceBodyTriggers();
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body) continue;
        // Taken after wheels and drag but before Bullet moves anything; SweepFastBodies uses
        // preCom as the start of its sweep.
        s.preVelocity = s.body->getLinearVelocity();
        s.preSpin = s.body->getAngularVelocity();
        s.preCom = s.body->getCenterOfMassPosition();
    }
    // Zero substeps makes Bullet take one step of exactly dt, with no accumulator or interpolated
    // poses.
    world_->stepSimulation(dt, 0);
    MoveFreeBodies(dt);
    // Has to come before WriteBack, or objects would be shown past the face their body was stopped
    // at.
    SweepFastBodies();
    WriteBack();
    contacts_.Collect(*dispatcher_);
    contacts_.Dispatch();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit,
                           bool hitTriggers, const RigidBody* ignore) {
    float len = glm::length(dir);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    // Brings in components added or changed since the last step, so the ray meets the current
    // structure.
    Sync();
    constexpr float kFarthest = 1e5f;  // m; longer rays lose precision for nothing
    float reach = std::min(maxDistance, kFarthest);
    Vec3 unit = dir / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * reach);
    RayCallback cb(from, to, hitTriggers, ignore ? ignore->state_->body.get() : nullptr);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = ColliderOf(cb.m_collisionObject, cb.childIndex);
    if (!c) return false;
    hit.collider = c;
    hit.object = &c->object();
    // The fraction is of the clamped reach, not of dir's length: with maxDistance 10 and a hit at
    // 0.25 the distance is 2.5 m, whatever the length of dir.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    return true;
}

}  // namespace dustrun
