// Continuous collision for fast bodies. Bullet sweeps only bodies of one convex shape, and ours are
// always compounds, so after each step the solid parts of a body that moved further than its
// threshold are swept along the move; at the first face they would meet, the body stops there and
// loses the speed it had into that face. The terrain is left out: the wheels hold cars above it,
// and sweeping against its triangles on every step would cost more than the wheels do.
#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

namespace {

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                  const std::vector<TerrainCollider*>& terrains)
        : ClosestConvexResultCallback(from, to),
          self_(self),
          terrains_(terrains),
          motion_(to - from) {
        m_collisionFilterGroup = group::kDynamic;
        m_collisionFilterMask = group::kSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        Collider* c = ColliderOf(o, -1);
        return !c || std::find(terrains_.begin(), terrains_.end(), c) == terrains_.end();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // Sliding along a face or leaving it is no impact.
        if (n.dot(motion_) >= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

  private:
    const btCollisionObject* self_;
    const std::vector<TerrainCollider*>& terrains_;
    btVector3 motion_;
};

}  // namespace

void PhysicsWorld::SweepFastBodies() {
    for (RigidBody* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.body || !s.inWorld || s.builtKinematic || s.children.empty()) continue;
        btRigidBody& body = *s.body;
        btScalar threshold = body.getCcdMotionThreshold();
        const btVector3 from = s.preCom, to = body.getCenterOfMassPosition();
        if (threshold <= 0 || (to - from).length2() <= threshold * threshold) continue;
        const btTransform end = body.getWorldTransform();
        btTransform start = end;
        start.setOrigin(from);
        btScalar fraction = 1;
        btVector3 normal(0, 0, 0);
        for (int i = 0; i < s.compound->getNumChildShapes(); ++i) {
            const btCollisionShape* shape = s.compound->getChildShape(i);
            if (!shape->isConvex()) continue;
            const btTransform& local = s.compound->getChildTransform(i);
            SweepCallback sweep(from, to, &body, terrains_);
            world_->convexSweepTest(static_cast<const btConvexShape*>(shape), start * local,
                                    end * local, sweep);
            if (sweep.hasHit() && sweep.m_closestHitFraction < fraction) {
                fraction = sweep.m_closestHitFraction;
                normal = sweep.m_hitNormalWorld;
            }
        }
        if (fraction >= 1) continue;
        btTransform at = end;
        at.setOrigin(from + (to - from) * fraction);
        body.setWorldTransform(at);
        body.setInterpolationWorldTransform(at);
        btVector3 v = body.getLinearVelocity();
        btScalar into = v.dot(normal);
        if (into < 0) body.setLinearVelocity(v - normal * into);
    }
}

}  // namespace dustrun
