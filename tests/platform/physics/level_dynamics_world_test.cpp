// The level's Bullet world passes over sleeping statics in its step; it must step exactly as
// Bullet's own world does. Two worlds are built alike and stepped side by side, with statics,
// a static trigger, a kinematic body, stacked bodies that form islands and fall asleep, and
// objects added and removed under way (which reorders Bullet's object array).
#include "platform/physics/level_dynamics_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace dustrun {
namespace {

struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape slab{btVector3(20.0f, 0.5f, 20.0f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btRigidBody> mover;

    explicit World(bool level) {
        if (level)
            world =
                std::make_unique<LevelDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        else
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver,
                                                              &config);
        world->setForceUpdateAllAabbs(false);
        AddStatic(&slab, btVector3(0, -0.5f, 0), false);
        for (int i = 0; i < 6; ++i) AddStatic(&box, btVector3(4.0f + 2.0f * i, 0.5f, 3.0f), false);
        AddStatic(&box, btVector3(0, 1.5f, -4.0f), true);
        for (int i = 0; i < 5; ++i)  // a stack, and boxes thrown at the static row
            AddBody(btVector3(i < 3 ? 0.0f : 6.0f + i, 0.5f + 1.01f * (i < 3 ? i : 1), 0),
                    btVector3(i < 3 ? 0.0f : 0.3f, 0, i < 3 ? 0.0f : 2.0f));
        mover = std::make_unique<btRigidBody>(0.0f, nullptr, &box);
        mover->setCollisionFlags(mover->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        mover->setActivationState(DISABLE_DEACTIVATION);
        world->addRigidBody(mover.get());
    }
    ~World() {
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }
    // As the level's loose colliders are made: static, asleep from the start.
    btCollisionObject* AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setActivationState(ISLAND_SLEEPING);
        world->addCollisionObject(o.get());
        statics.push_back(std::move(o));
        return statics.back().get();
    }
    btRigidBody* AddBody(const btVector3& at, const btVector3& velocity) {
        btVector3 inertia;
        box.calculateLocalInertia(10.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(10.0f, nullptr, &box, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setLinearVelocity(velocity);
        world->addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    void Step(int step) {
        // The kinematic body sweeps through the thrown boxes' row.
        mover->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(-6.0f + 0.05f * step, 0.5f, 3.0f)));
        if (step == 10) world->removeRigidBody(bodies[3].get());  // in flight
        if (step == 30) world->removeCollisionObject(statics[2].get());
        if (step == 90) AddStatic(&box, btVector3(0, 0.5f, 6.0f), false);
        if (step == 120) AddBody(btVector3(0, 3.0f, 6.0f), btVector3(0, 0, 0));
        if (step == 150) world->removeCollisionObject(bodies[0].get());  // under the stack
        world->stepSimulation(0.02f, 0);
    }
};

bool SameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(LevelDynamicsWorld, StepsToTheSameBitsAsBulletsWorld) {
    World bullet(false), level(true);
    bool someSlept = false;
    for (int step = 0; step < 400; ++step) {
        bullet.Step(step);
        level.Step(step);
        ASSERT_EQ(bullet.bodies.size(), level.bodies.size());
        for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
            const btRigidBody& a = *bullet.bodies[i];
            const btRigidBody& b = *level.bodies[i];
            ASSERT_TRUE(SameBits(a.getWorldTransform(), b.getWorldTransform()))
                << "body " << i << " at step " << step;
            ASSERT_EQ(a.getActivationState(), b.getActivationState())
                << "body " << i << " at step " << step;
            someSlept = someSlept || a.getActivationState() == ISLAND_SLEEPING;
        }
        ASSERT_EQ(bullet.dispatcher.getNumManifolds(), level.dispatcher.getNumManifolds()) << step;
    }
    EXPECT_TRUE(someSlept) << "the stack was to fall asleep";
}

}  // namespace
}  // namespace dustrun
