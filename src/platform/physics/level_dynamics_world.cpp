#include "platform/physics/level_dynamics_world.h"

#include <algorithm>

namespace dustrun {

bool LevelDynamicsWorld::Skipped(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) &&
           !(o.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) &&
           o.getActivationState() == ISLAND_SLEEPING;
}

void LevelDynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    awakeStale_ = true;
    unsettled_.push_back(o);
}

void LevelDynamicsWorld::removeCollisionObject(btCollisionObject* o) {
    // Bullet's removal moves the last object into the gap: the order changes.
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    awakeStale_ = true;
    unsettled_.erase(std::remove(unsettled_.begin(), unsettled_.end(), o), unsettled_.end());
}

void LevelDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    awakeStale_ = true;
}

void LevelDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    awakeStale_ = true;
}

void LevelDynamicsWorld::removeRigidBody(btRigidBody* body) {
    // Bullet removes a body from the object array without its own removeCollisionObject.
    btDiscreteDynamicsWorld::removeRigidBody(body);
    awakeStale_ = true;
    unsettled_.erase(std::remove(unsettled_.begin(), unsettled_.end(), body), unsettled_.end());
}

const std::vector<btCollisionObject*>& LevelDynamicsWorld::awake() {
    if (awakeStale_) {
        awake_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (!Skipped(*m_collisionObjects[i])) awake_.push_back(m_collisionObjects[i]);
        awakeStale_ = false;
    }
    return awake_;
}

void LevelDynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // As Bullet's: only active objects, and a sleeping static is never active.
    for (btCollisionObject* o : awake())
        if (o->isActive()) updateSingleAabb(o);
}

void LevelDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // As Bullet's; statics are not rigid bodies and were passed over there too.
    for (btCollisionObject* o : awake()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void LevelDynamicsWorld::calculateSimulationIslands() {
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    const std::vector<btCollisionObject*>& objects = awake();
    // A static's island fields end every step as -1, -2 and 1: set them once, on its first step.
    for (btCollisionObject* o : unsettled_) {
        if (!Skipped(*o)) continue;
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        o->setHitFraction(btScalar(1.));
    }
    unsettled_.clear();

    // The island manager's updateActivationState, over the objects that are not sleeping statics.
    int index = 0;
    for (btCollisionObject* o : objects) {
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    islands.initUnionFind(index);
    islands.findUnions(m_dispatcher1, this);

    // The rest of btDiscreteDynamicsWorld::calculateSimulationIslands as it stands.
    btUnionFind& unions = islands.getUnionFind();
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btPersistentManifold* m = m_predictiveManifolds[i];
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
        const btTypedConstraint* c = m_constraints[i];
        if (!c->isEnabled()) continue;
        const btRigidBody& a = c->getRigidBodyA();
        const btRigidBody& b = c->getRigidBodyB();
        if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject())
            unions.unite(a.getIslandTag(), b.getIslandTag());
    }

    // The island manager's storeIslandActivationState: each element keeps its object's place in
    // the world's array, which the island building reads.
    index = 0;
    for (btCollisionObject* o : objects) {
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(unions.find(index));
            unions.getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

}  // namespace dustrun
