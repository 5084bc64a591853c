#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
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
        int b0 = static_cast<btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
        int b1 = static_cast<btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
        return b0 == 0 || b0 != b1;
    }
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, bool hitTriggers)
        : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers) {
        m_collisionFilterGroup = group::kAll;
        m_collisionFilterMask = group::kAll;
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers_ || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int childIndex = -1;

private:
    bool hitTriggers_;
};

bool Moved(const Vec3& p, const Quat& q, const Vec3& refP, const Quat& refQ) {
    constexpr float kPosition = 1e-4f;  // m
    constexpr float kRotation = 1e-6f;  // 1 - |cos(half angle)|
    Vec3 d = p - refP;
    return glm::dot(d, d) > kPosition * kPosition || 1.0f - std::fabs(glm::dot(q, refQ)) > kRotation;
}

// Inertia of a child shape about the body's centre of mass, in body axes.
btMatrix3x3 ChildInertia(const btCollisionShape& shape, btScalar mass, const btTransform& local) {
    btVector3 diag(0, 0, 0);
    shape.calculateLocalInertia(mass, diag);
    btMatrix3x3 r = local.getBasis();
    btMatrix3x3 d(diag.x(), 0, 0, 0, diag.y(), 0, 0, 0, diag.z());
    btMatrix3x3 i = r * d * r.transpose();
    const btVector3& o = local.getOrigin();
    btScalar o2 = o.length2();
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) i[a][b] += mass * ((a == b ? o2 : 0) - o[a] * o[b]);
    return i;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>()),
      wheelSolver_(*world_) {
    world_->setGravity(ToBt(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Statics only change when we move them (and then update their bounds ourselves).
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components leave in OnDisable before the scene drops its systems; whatever is still in
    // the world belongs to components that never woke.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    structureDirty_ = true;
    for (RigidBody* b : bodies_) b->state_->dirty = true;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    switch (static_cast<BulletOwner>(object->getUserIndex())) {
        case BulletOwner::Collider: return static_cast<Collider*>(object->getUserPointer());
        case BulletOwner::Body: {
            auto& children = static_cast<RigidBody*>(object->getUserPointer())->state_->children;
            if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
                return children[static_cast<std::size_t>(childIndex)];
            return children.size() == 1 ? children[0] : nullptr;
        }
        default: return nullptr;
    }
}

// ---- registration ----

void PhysicsWorld::AddBody(RigidBody& b) {
    BodyState& s = *b.state_;
    if (s.registered) return;
    if (s.id == 0) s.id = nextBodyId_++;
    s.registered = true;
    s.dirty = true;
    bodies_.push_back(&b);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    BodyState& s = *b.state_;
    if (!s.registered) return;
    s.registered = false;
    RemoveBodyFromWorld(b);
    for (Collider* c : s.children) contacts_.OnRemoved(*c);
    for (Collider* c : s.triggers) contacts_.OnRemoved(*c);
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

void PhysicsWorld::ForgetBody(RigidBody& b) { RemoveBody(b); }

void PhysicsWorld::AddCollider(Collider& c) {
    ColliderState& s = *c.state_;
    if (s.registered) return;
    if (s.id == 0) s.id = nextColliderId_++;
    s.registered = true;
    s.dirty = true;
    colliders_.push_back(&c);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState& s = *c.state_;
    if (!s.registered) return;
    s.registered = false;
    DetachCollider(c);
    contacts_.OnRemoved(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    structureDirty_ = true;
}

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
        w.body_->state_->wheelsChanged = true;
    }
    w.body_ = nullptr;
    w.grounded_ = false;
    structureDirty_ = true;
}

void PhysicsWorld::DetachCollider(Collider& c) {
    ColliderState& s = *c.state_;
    if (s.object && s.inWorld) world_->removeCollisionObject(s.object.get());
    s.inWorld = false;
    if (s.owner) {
        BodyState& bs = *s.owner->state_;
        bs.dirty = true;
        bs.triggers.erase(std::remove(bs.triggers.begin(), bs.triggers.end(), &c), bs.triggers.end());
        // The compound keeps a pointer to the shape until the body is rebuilt at the next Sync,
        // so the shape stays alive with the collider until then.
    }
    s.owner = nullptr;
    s.childIndex = -1;
    s.dirty = true;
}

RigidBody* PhysicsWorld::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.gameObject().transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<RigidBody>(); rb && rb->state_->registered) return rb;
    return nullptr;
}

void PhysicsWorld::EnsureBuilt(RigidBody& b) {
    if (structureDirty_ || b.state_->dirty) Sync();
    RefreshBodySettings(b);  // a mass set just now counts for the force that follows
    if (b.state_->dirty) Sync();
}

// ---- building ----

void PhysicsWorld::Sync() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        RigidBody* owner = FindOwner(*c);
        if (owner != s.owner) {
            DetachCollider(*c);
            s.owner = owner;
        }
        if (s.dirty && owner) owner->state_->dirty = true;
    }
    for (RigidBody* b : bodies_)
        if (b->state_->dirty) RebuildBody(*b);
    for (Collider* c : colliders_)
        if (c->state_->dirty && !c->state_->owner) RebuildLoose(*c);

    for (RigidBody* b : bodies_) b->state_->wheels.clear();
    for (Wheel* w : wheels_) {
        w->body_ = nullptr;
        for (const Transform* t = &w->gameObject().transform(); t && !w->body_; t = t->parent())
            if (auto* rb = t->gameObject().GetComponent<RigidBody>(); rb && rb->state_->registered)
                w->body_ = rb;
        if (w->body_) w->body_->state_->wheels.push_back(w);
    }
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        s.wheelsChanged = true;
        RefreshBodySettings(*b);
    }
}

void PhysicsWorld::RemoveBodyFromWorld(RigidBody& b) {
    BodyState& s = *b.state_;
    if (s.body && s.inWorld) world_->removeRigidBody(s.body.get());
    s.inWorld = false;
    for (Collider* c : s.triggers) {
        ColliderState& cs = *c->state_;
        if (cs.object && cs.inWorld) world_->removeCollisionObject(cs.object.get());
        cs.inWorld = false;
    }
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
    BodyState& s = *b.state_;
    btVector3 oldVelocity(0, 0, 0), oldSpin(0, 0, 0), oldCom(0, 0, 0);
    bool had = s.body != nullptr;
    if (had) {
        oldVelocity = s.body->getLinearVelocity();
        oldSpin = s.body->getAngularVelocity();
        oldCom = s.body->getCenterOfMassPosition();
    }
    RemoveBodyFromWorld(b);
    s.children.clear();
    s.triggers.clear();

    const Transform& bt = b.gameObject().transform();
    Vec3 P = bt.position();
    Quat R = bt.rotation();
    Quat invR = glm::inverse(R);

    // Child poses in the body object's frame, then shifted to the centre of mass.
    struct Part {
        Collider* c;
        btTransform pose;
    };
    std::vector<Part> parts;
    float volume = 0.0f;
    Vec3 weighted(0.0f);
    for (Collider* c : colliders_) {
        ColliderState& cs = *c->state_;
        if (cs.owner != &b) continue;
        const Transform& ct = c->gameObject().transform();
        Vec3 scale = ct.lossyScale();
        if (cs.dirty || !cs.shape || !cs.shapeMovable) {
            cs.shape = c->BuildShape(scale, true);
            cs.shapeMovable = true;
        }
        cs.dirty = false;
        if (!cs.shape) continue;
        Quat cr = ct.rotation();
        Vec3 cp = invR * (ct.TransformPoint(c->center) + cr * cs.shape->origin - P);
        btTransform pose = ToBt(cp, invR * cr);
        if (c->isTrigger) {
            s.triggers.push_back(c);
            cs.local = pose;  // shifted below
            continue;
        }
        parts.push_back({c, pose});
        volume += cs.shape->volume;
        weighted += cs.shape->volume * cp;
    }
    if (!s.customCom) {
        if (volume > 0.0f) {
            s.com = weighted / volume;
        } else {
            s.com = Vec3(0.0f);
            for (auto& p : parts) s.com += FromBt(p.pose.getOrigin()) / static_cast<float>(parts.size());
        }
    }
    btVector3 com = ToBt(s.com);

    s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    float mass = std::max(b.mass, 1e-3f);
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (auto& p : parts) {
        ColliderState& cs = *p.c->state_;
        p.pose.setOrigin(p.pose.getOrigin() - com);
        cs.childIndex = s.compound->getNumChildShapes();
        cs.local = p.pose;
        s.compound->addChildShape(p.pose, cs.shape->shape.get());
        s.children.push_back(p.c);
        float share = volume > 0.0f ? cs.shape->volume / volume : 1.0f / static_cast<float>(parts.size());
        btMatrix3x3 ci = ChildInertia(*cs.shape->shape, mass * share, p.pose);
        for (int i = 0; i < 3; ++i) inertia[i] += ci[i];
    }
    for (Collider* c : s.triggers) {
        btTransform& l = c->state_->local;
        l.setOrigin(l.getOrigin() - com);
    }
    s.volume = volume;

    btCollisionShape* shape = s.compound.get();
    btVector3 localInertia(inertia[0][0], inertia[1][1], inertia[2][2]);
    if (parts.empty()) {
        if (!s.placeholder) s.placeholder = std::make_unique<btSphereShape>(0.1f);
        shape = s.placeholder.get();
        localInertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
    }
    bool kinematic = b.isKinematic;
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape,
                                                  kinematic ? btVector3(0, 0, 0) : localInertia);
    info.m_linearDamping = 0;  // drag is ours
    info.m_angularDamping = 0;
    info.m_friction = 0.6f;
    info.m_startWorldTransform = btTransform(ToBt(R), ToBt(P) + quatRotate(ToBt(R), com));
    s.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *s.body;
    body.setUserPointer(&b);
    body.setUserIndex(static_cast<int>(BulletOwner::Body));
    body.setUserIndex2(static_cast<int>(s.id));
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    if (!parts.empty()) {
        // Fast bodies sweep a sphere inside their smallest extent so they cannot tunnel.
        btVector3 lo, hi;
        s.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        btScalar smallest = std::max(std::min({half.x(), half.y(), half.z()}), btScalar(0.01));
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    }
    if (had && !kinematic) {
        btVector3 newCom = body.getCenterOfMassPosition();
        body.setLinearVelocity(oldVelocity + oldSpin.cross(newCom - oldCom));
        body.setAngularVelocity(oldSpin);
    }
    int grp = parts.empty() ? group::kNothing : kinematic ? group::kKinematic : group::kDynamic;
    int mask = parts.empty() ? group::kNothing
               : kinematic   ? (group::kDynamic | group::kBodyTrigger | group::kStaticTrigger)
                             : group::kAll;
    world_->addRigidBody(&body, grp, mask);
    s.inWorld = true;
    s.builtMass = b.mass;
    s.builtKinematic = kinematic;
    s.builtGravity = !(b.useGravity && s.wheels.empty());  // forces the gravity refresh below
    s.wheelsChanged = true;
    s.dirty = false;

    for (Collider* c : s.triggers) {
        ColliderState& cs = *c->state_;
        cs.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *cs.object;
        o.setCollisionShape(cs.shape->shape.get());
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setActivationState(DISABLE_DEACTIVATION);
        o.setUserPointer(c);
        o.setUserIndex(static_cast<int>(BulletOwner::Collider));
        o.setUserIndex2(static_cast<int>(s.id));
        o.setWorldTransform(body.getWorldTransform() * cs.local);
        world_->addCollisionObject(&o, group::kBodyTrigger, group::kAll);
        cs.inWorld = true;
    }
    b.state_->writtenPos = P;
    b.state_->writtenRot = R;
    RefreshBodySettings(b);
}

void PhysicsWorld::RebuildLoose(Collider& c) {
    ColliderState& s = *c.state_;
    if (s.object && s.inWorld) world_->removeCollisionObject(s.object.get());
    s.inWorld = false;
    const Transform& t = c.gameObject().transform();
    if (s.dirty || !s.shape || s.shapeMovable) {
        s.shape = c.BuildShape(t.lossyScale(), false);
        s.shapeMovable = false;
    }
    s.dirty = false;
    if (!s.shape) return;
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape->shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(0.6f);
    o.setUserPointer(&c);
    o.setUserIndex(static_cast<int>(BulletOwner::Collider));
    o.setUserIndex2(0);
    s.worldPos = t.position();
    s.worldRot = t.rotation();
    o.setWorldTransform(ToBt(t.TransformPoint(c.center) + s.worldRot * s.shape->origin, s.worldRot));
    // Statics sleep; anything moving that touches them is awake, which is all a pair needs.
    o.setActivationState(ISLAND_SLEEPING);
    if (c.isTrigger)
        world_->addCollisionObject(&o, group::kStaticTrigger,
                                   group::kDynamic | group::kKinematic | group::kBodyTrigger);
    else
        world_->addCollisionObject(&o, group::kStatic, group::kDynamic | group::kBodyTrigger);
    s.inWorld = true;
}

void PhysicsWorld::RefreshBodySettings(RigidBody& b) {
    BodyState& s = *b.state_;
    if (!s.body) return;
    if (b.isKinematic != s.builtKinematic) {
        s.dirty = true;
        structureDirty_ = true;
        return;
    }
    btRigidBody& body = *s.body;
    if (!s.builtKinematic && b.mass != s.builtMass) {
        float m = std::max(b.mass, 1e-3f);
        float old = std::max(s.builtMass, 1e-3f);
        btVector3 inv = body.getInvInertiaDiagLocal();
        btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                          inv.z() > 0 ? 1 / inv.z() : 0);
        body.setMassProps(m, inertia * (m / old));
        body.updateInertiaTensor();
        s.builtMass = b.mass;
        s.wheelsChanged = true;
    }
    // Bodies on wheels get their gravity from the wheel solver, inside its sub-steps.
    bool gravity = b.useGravity && s.wheels.empty();
    if (gravity != s.builtGravity) {
        s.builtGravity = gravity;
        if (gravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world_->getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }
    // Cars never sleep: their wheels push every step. Other bodies may.
    if (!s.builtKinematic) {
        if (!s.wheels.empty())
            body.forceActivationState(DISABLE_DEACTIVATION);
        else if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
}

// ---- the step ----

void PhysicsWorld::FollowTransforms() {
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body) continue;
        const Transform& t = b->gameObject().transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (s.builtKinematic) {
            // Bullet derives the pushing velocity from the move between steps.
            s.body->setWorldTransform(ToBt(p + q * s.com, q));
        } else if (Moved(p, q, s.writtenPos, s.writtenRot)) {
            b->Teleport(p, q);
        }
    }
    // Static colliders rarely move, and a level may hold thousands: each step looks at a share
    // of them in turn, so a moved one follows within a few steps (Refresh() makes it at once).
    std::size_t n = colliders_.size();
    std::size_t budget = std::min(n, kStaticChecksPerStep);
    for (std::size_t k = 0; k < budget; ++k) {
        if (staticCursor_ >= n) staticCursor_ = 0;
        Collider* c = colliders_[staticCursor_++];
        ColliderState& s = *c->state_;
        if (s.owner || !s.object || !s.inWorld) continue;
        const Transform& t = c->gameObject().transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (!Moved(p, q, s.worldPos, s.worldRot)) continue;
        s.worldPos = p;
        s.worldRot = q;
        s.object->setWorldTransform(ToBt(t.TransformPoint(c->center) + q * s.shape->origin, q));
        world_->updateSingleAabb(s.object.get());
    }
}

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
        for (Collider* c : s.triggers)
            c->state_->object->setWorldTransform(s.body->getWorldTransform() * c->state_->local);
    }
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body || s.builtKinematic || !s.body->isActive()) continue;
        const btTransform& x = s.body->getWorldTransform();
        Quat q = FromBt(x.getRotation());
        Vec3 p = FromBt(x.getOrigin()) - q * s.com;
        Transform& t = b->gameObject().transform();
        t.SetPositionAndRotation(p, q);
        s.writtenPos = t.position();
        s.writtenRot = t.rotation();
    }
}

void PhysicsWorld::PhysicsStep(float dt) {
    for (RigidBody* b : bodies_) RefreshBodySettings(*b);
    Sync();
    FollowTransforms();
    btVector3 g = ToBt(gravity_);
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body || s.builtKinematic || s.wheels.empty()) continue;
        if (s.wheelsChanged) {
            WheelSolver::ComputeSprungMasses(*b, s);
            s.wheelsChanged = false;
        }
        wheelSolver_.Step(*b, s, b->useGravity ? g : btVector3(0, 0, 0), dt);
    }
    ApplyDrag(dt);
    PlaceBodyTriggers();
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body) continue;
        s.preVelocity = s.body->getLinearVelocity();
        s.preSpin = s.body->getAngularVelocity();
        s.preCom = s.body->getCenterOfMassPosition();
    }
    world_->stepSimulation(dt, 0);
    WriteBack();
    contacts_.Collect(*dispatcher_);
    contacts_.Dispatch();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
    float len = glm::length(dir);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    Sync();
    constexpr float kFarthest = 1e5f;  // m; longer rays lose precision for nothing
    float reach = std::min(maxDistance, kFarthest);
    Vec3 unit = dir / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * reach);
    RayCallback cb(from, to, hitTriggers);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = ColliderOf(cb.m_collisionObject, cb.childIndex);
    if (!c) return false;
    hit.collider = c;
    hit.object = &c->gameObject();
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    return true;
}

}  // namespace dustrun
