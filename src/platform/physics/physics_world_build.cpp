// Building the Bullet side of bodies and colliders from their components.
#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"

namespace dustrun {

namespace {

// Inertia of a child shape about the body's centre of mass, in body axes.
btMatrix3x3 ChildInertia(const btCollisionShape& shape, btScalar mass, const btTransform& local) {
    // The shape gives its inertia about its own centre and axes. R * D * R^T turns that into body
    // axes, and the loop then moves it to the body's centre of mass, so local must already be
    // relative to that centre.
    btVector3 diag(0, 0, 0);
    shape.calculateLocalInertia(mass, diag);
    btMatrix3x3 r = local.getBasis();
    btMatrix3x3 d(diag.x(), 0, 0, 0, diag.y(), 0, 0, 0, diag.z());
    btMatrix3x3 i = r * d * r.transpose();
    const btVector3& o = local.getOrigin();
    btScalar o2 = o.length2();
    // Parallel axis rule: a 2 kg child 3 m out along z adds 2 * 9 = 18 to the xx and yy entries
    // and 2 * (9 - 9) = 0 to zz.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) i[a][b] += mass * ((a == b ? o2 : 0) - o[a] * o[b]);
    return i;
}

}  // namespace

// Terrain is checked ahead of the early return, so outdated heights are noticed even when nothing
// marked the structure dirty.
void PhysicsWorld::Sync() {
    for (TerrainCollider* t : terrains_)
        if (t->state_->inWorld && t->Outdated()) t->Refresh();
    if (!structureDirty_) return;
    // Cleared before the work, not after: RefreshBodySettings below may set it again for a body
    // whose isKinematic changed, and that request has to last until the next Sync.
    structureDirty_ = false;
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        RigidBody* owner = FindOwner(*c);
        if (owner != s.owner) {
            DetachCollider(*c);
            s.owner = owner;
        }
        // An owned collider is only a child of its body's compound, so a change to it means
        // rebuilding the whole body.
        if (s.dirty && owner) owner->state_->dirty = true;
    }
    for (RigidBody* b : bodies_)
        if (b->state_->dirty) RebuildBody(*b);
    // Runs after the bodies, whose rebuild has cleared the dirty flag of the colliders they own.
    for (Collider* c : colliders_)
        if (c->state_->dirty && !c->state_->owner) RebuildLoose(*c);

    // Wheel lists are made afresh each time. A wheel goes to the nearest registered body, looking
    // from its own object up through the parents; with none found, body_ stays null.
    for (RigidBody* b : bodies_) b->state_->wheels.clear();
    for (Wheel* w : wheels_) {
        w->body_ = nullptr;
        for (const Transform* t = &w->object().transform(); t && !w->body_; t = t->parent())
            if (auto* rb = t->object().Find<RigidBody>(); rb && rb->state_->registered)
                w->body_ = rb;
        if (w->body_) w->body_->state_->wheels.push_back(w);
    }
    // Needs the finished wheel lists, since gravity and sleeping both depend on whether a body has
    // wheels. A refresh inside RebuildBody above still saw the previous lists.
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        s.wheelsChanged = true;
        RefreshBodySettings(*b);
    }
}

// Takes the body and its triggers out of the world but keeps the objects. The inWorld flags make a
// second call do nothing.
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

// A body is rebuilt whole: its colliders become one compound about the centre of mass, and the
// motion it had carries over.
void PhysicsWorld::RebuildBody(RigidBody& b) {
    BodyState& s = *b.state_;
    const bool had = s.body != nullptr;
    btVector3 oldVelocity(0, 0, 0), oldSpin(0, 0, 0), oldCom(0, 0, 0);
    if (had) {
        oldVelocity = s.body->getLinearVelocity();
        oldSpin = s.body->getAngularVelocity();
        oldCom = s.body->getCenterOfMassPosition();
    }
    // Has to come first: CollectParts clears the trigger list this walks, and the later steps
    // replace the compound and the body that the Bullet world points to.
    RemoveBodyFromWorld(b);

    std::vector<BodyPart> parts;
    float volume = CollectParts(b, parts);
    PlaceCentreOfMass(s, parts, volume);
    btVector3 inertia = BuildCompound(b, parts, volume);
    CreateBody(b, parts.empty(), inertia);
    if (!parts.empty()) SetUpContinuousCollision(s);
    if (had && !b.isKinematic) {
        btRigidBody& body = *s.body;
        btVector3 newCom = body.getCenterOfMassPosition();
        // The centre of mass may have moved within the body, and a spinning body has a different
        // velocity at each point. With a spin of 2 rad/s about y and a centre shifted 1 m along x,
        // the cross product adds -2 m/s along z.
        body.setLinearVelocity(oldVelocity + oldSpin.cross(newCom - oldCom));
        body.setAngularVelocity(oldSpin);
    }
    AddBodyToWorld(b, parts.empty());
    AddBodyTriggers(s);
    const Transform& t = b.object().transform();
    s.writtenPos = t.position();
    s.writtenRot = t.rotation();
    RefreshBodySettings(b);
}

// Sorts the body's colliders into solid parts and triggers. Triggers get a pose but add no volume,
// so they affect neither mass nor balance.
float PhysicsWorld::CollectParts(RigidBody& b, std::vector<BodyPart>& parts) {
    BodyState& s = *b.state_;
    s.children.clear();
    s.triggers.clear();
    const Transform& bt = b.object().transform();
    Vec3 P = bt.position();
    Quat invR = glm::inverse(bt.rotation());
    // Child poses in the body object's frame; shifted to the centre of mass later.
    float volume = 0.0f;
    for (Collider* c : colliders_) {
        ColliderState& cs = *c->state_;
        if (cs.owner != &b) continue;
        const Transform& ct = c->object().transform();
        // A shape is reused unless it is dirty, absent or was built for a loose collider, which
        // asks BuildShape for the non-movable kind.
        if (cs.dirty || !cs.shape || !cs.shapeMovable) {
            cs.shape = c->BuildShape(ct.lossyScale(), true);
            cs.shapeMovable = true;
        }
        // Cleared even if no shape came back, so a collider without one does not cause a rebuild
        // on every Sync.
        cs.dirty = false;
        if (!cs.shape) continue;
        Quat cr = ct.rotation();
        // Only the body's position and rotation are undone, not its scale, because the shapes are
        // built at world scale. For an unrotated body at x = 10, a collider centred at x = 12
        // lands at x = 2.
        Vec3 cp = invR * (ct.TransformPoint(c->center) + cr * cs.shape->origin - P);
        btTransform pose = ToBt(cp, invR * cr);
        if (c->isTrigger) {
            s.triggers.push_back(c);
            cs.local = pose;
            continue;
        }
        parts.push_back({c, pose});
        volume += cs.shape->volume;
    }
    return volume;
}

void PhysicsWorld::PlaceCentreOfMass(BodyState& s, const std::vector<BodyPart>& parts,
                                     float volume) {
    // A centre set by SetCenterOfMass stands. Otherwise it is the mean of the part origins
    // weighted by volume: volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3.
    if (s.customCom) return;
    s.com = Vec3(0.0f);
    if (volume > 0.0f) {
        for (const BodyPart& p : parts)
            s.com += p.collider->state_->shape->volume * FromBt(p.pose.getOrigin());
        s.com /= volume;
    } else {
        // Parts without volume count equally. With no parts the loop does not run and the centre
        // stays at the object's origin.
        for (const BodyPart& p : parts)
            s.com += FromBt(p.pose.getOrigin()) / static_cast<float>(parts.size());
    }
}

// Shifts each pose so that the centre of mass is the compound's origin, as Bullet expects, and
// sums the inertia of the parts. PlaceCentreOfMass must have set s.com by now.
btVector3 PhysicsWorld::BuildCompound(RigidBody& b, std::vector<BodyPart>& parts, float volume) {
    BodyState& s = *b.state_;
    const btVector3 com = ToBt(s.com);
    s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    float mass = std::max(b.mass, 1e-3f);
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (BodyPart& p : parts) {
        ColliderState& cs = *p.collider->state_;
        p.pose.setOrigin(p.pose.getOrigin() - com);
        // Read before the child is added, so it is the index that child is about to get.
        cs.childIndex = s.compound->getNumChildShapes();
        cs.local = p.pose;
        s.compound->addChildShape(p.pose, cs.shape->shape.get());
        s.children.push_back(p.collider);
        // Mass is shared out by volume: 8 kg over volumes 1 and 3 makes 2 kg and 6 kg. Without
        // volume the shares are equal.
        float share =
            volume > 0.0f ? cs.shape->volume / volume : 1.0f / static_cast<float>(parts.size());
        btMatrix3x3 ci = ChildInertia(*cs.shape->shape, mass * share, p.pose);
        for (int i = 0; i < 3; ++i) inertia[i] += ci[i];
    }
    // Triggers are placed relative to the Bullet body, whose origin is the centre of mass, so they
    // need the same shift.
    for (Collider* c : s.triggers) {
        btTransform& l = c->state_->local;
        l.setOrigin(l.getOrigin() - com);
    }
    s.volume = volume;
    // Solid sphere inertia, 0.4 * m * r², for the 0.1 m placeholder that CreateBody uses: 0.004 kg
    // m² at 1 kg.
    if (parts.empty()) return btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
    // Bullet takes inertia as three values along the body axes, so only the diagonal is passed on.
    return btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
}

void PhysicsWorld::CreateBody(RigidBody& b, bool shapeless, const btVector3& inertia) {
    BodyState& s = *b.state_;
    btCollisionShape* shape = s.compound.get();
    if (shapeless) {
        if (!s.placeholder) s.placeholder = std::make_unique<btSphereShape>(0.1f);
        shape = s.placeholder.get();
    }
    const Transform& t = b.object().transform();
    Quat R = t.rotation();
    bool kinematic = b.isKinematic;
    float mass = std::max(b.mass, 1e-3f);
    // Bullet treats zero mass as immovable by forces, which is what a kinematic body needs.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape,
                                                  kinematic ? btVector3(0, 0, 0) : inertia);
    info.m_linearDamping = 0;  // drag is ours
    info.m_angularDamping = 0;
    info.m_friction = 0.6f;
    // The Bullet pose is that of the centre of mass, not of the object's origin, hence the rotated
    // offset.
    info.m_startWorldTransform =
        btTransform(ToBt(R), ToBt(t.position()) + quatRotate(ToBt(R), ToBt(s.com)));
    s.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *s.body;
    // The pointer is to the BodyState, while trigger and static objects carry a Collider. The user
    // index tells which, so check it before casting.
    body.setUserPointer(&s);
    body.setUserIndex(static_cast<int>(BulletOwner::Body));
    body.setUserIndex2(static_cast<int>(s.id));
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsWorld::SetUpContinuousCollision(BodyState& s) {
    // A body that moves less than its smallest half extent in a step overlaps anything it would
    // pass on some step, so only faster ones are swept along their move (SweepFastBodies).
    btVector3 lo, hi;
    s.compound->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // Half extents of 1, 0.5 and 2 m give a threshold of 0.5 m. The floor keeps a flat shape above
    // zero, which Bullet reads as continuous collision off.
    btScalar smallest = std::max(std::min({half.x(), half.y(), half.z()}), btScalar(0.01));
    s.body->setCcdMotionThreshold(smallest);
}

void PhysicsWorld::AddBodyToWorld(RigidBody& b, bool shapeless) {
    BodyState& s = *b.state_;
    bool kinematic = b.isKinematic;
    int grp = shapeless ? group::kNothing : kinematic ? group::kKinematic : group::kDynamic;
    int mask = shapeless   ? group::kNothing
               : kinematic ? (group::kDynamic | group::kBodyTrigger | group::kStaticTrigger)
                           : group::kAll;
    // A dynamic body without solid parts has nothing to collide with, so it stays out of the
    // Bullet world and MoveFreeBodies is left to move it.
    s.free = shapeless && !kinematic;
    if (!s.free) world_->addRigidBody(s.body.get(), grp, mask);
    ApplyRotationFreedom(b);
    s.inWorld = !s.free;
    s.builtMass = b.mass;
    s.builtKinematic = kinematic;
    // Set to the opposite of what RefreshBodySettings will work out. A new body has no gravity
    // flags yet, and a free one also misses the gravity that addRigidBody would set.
    s.builtGravity = !(b.useGravity && s.wheels.empty());  // forces the gravity refresh
    s.wheelsChanged = true;
    s.dirty = false;
}

void PhysicsWorld::AddBodyTriggers(BodyState& s) {
    // A body's triggers are objects of their own that ride on it and never push.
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
        // local was shifted to the centre of mass in BuildCompound, so it multiplies straight onto
        // the body's pose.
        o.setWorldTransform(s.body->getWorldTransform() * cs.local);
        world_->addCollisionObject(&o, group::kBodyTrigger, group::kAll);
        cs.inWorld = true;
    }
}

void PhysicsWorld::RebuildLoose(Collider& c) {
    ColliderState& s = *c.state_;
    // The old object must leave the world before its shape and then the object itself are
    // replaced.
    if (s.object && s.inWorld) world_->removeCollisionObject(s.object.get());
    s.inWorld = false;
    const Transform& t = c.object().transform();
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
    o.setWorldTransform(
        ToBt(t.TransformPoint(c.center) + s.worldRot * s.shape->origin, s.worldRot));
    // Statics sleep; anything moving that touches them is awake, which is all a pair needs.
    o.setActivationState(ISLAND_SLEEPING);
    // Triggers also meet kinematic bodies; solid statics do not, matching the kinematic mask in
    // AddBodyToWorld.
    if (c.isTrigger)
        world_->addCollisionObject(&o, group::kStaticTrigger,
                                   group::kDynamic | group::kKinematic | group::kBodyTrigger);
    else
        world_->addCollisionObject(&o, group::kStatic, group::kDynamic | group::kBodyTrigger);
    s.inWorld = true;
}

void PhysicsWorld::ApplyRotationFreedom(RigidBody& b) {
    const btScalar free = b.freezeRotation ? 0.0f : 1.0f;
    btRigidBody& body = *b.state_->body;
    // The three factors are set together, so comparing x is enough.
    if (body.getAngularFactor().x() != free) body.setAngularFactor(btVector3(free, free, free));
}

// Compares the component's fields with the values last built and patches what Bullet can change in
// place. A switch of isKinematic alters mass, flags and collision groups, so it is left to a
// rebuild at the next Sync.
void PhysicsWorld::RefreshBodySettings(RigidBody& b) {
    BodyState& s = *b.state_;
    if (!s.body) return;
    ApplyRotationFreedom(b);
    if (b.isKinematic != s.builtKinematic) {
        s.dirty = true;
        structureDirty_ = true;
        return;
    }
    btRigidBody& body = *s.body;
    if (!s.builtKinematic && b.mass != s.builtMass) {
        float m = std::max(b.mass, 1e-3f);
        float old = std::max(s.builtMass, 1e-3f);
        // Inertia grows in step with mass: going from 2 to 6 kg turns 1 kg m² into 3. A zero
        // inverse means the axis cannot turn, and passing 0 back keeps it so.
        btVector3 inv = body.getInvInertiaDiagLocal();
        btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                          inv.z() > 0 ? 1 / inv.z() : 0);
        body.setMassProps(m, inertia * (m / old));
        // setMassProps changes only the local inertia; the world tensor has to be brought up to
        // date separately.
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
            // The flag also keeps a later change of world gravity from being applied to this body.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }
    // Cars never sleep: their wheels push every step. Other bodies may.
    if (!s.builtKinematic) {
        // forceActivationState is needed because the plain setter will not leave
        // DISABLE_DEACTIVATION. Kinematic bodies are skipped, as they must keep that state.
        if (!s.wheels.empty())
            body.forceActivationState(DISABLE_DEACTIVATION);
        else if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
}

}  // namespace dustrun
