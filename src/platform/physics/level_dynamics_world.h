#pragma once
// Bullet's world with the passes of a step that walk every collision object taught to pass over
// the level's static colliders. A level holds hundreds of them; they sleep from the moment they
// are added (PhysicsWorld::RebuildLoose), Bullet never wakes a static object, and each of these
// passes leaves a sleeping static as it found it. So the same objects are visited in the same
// order as Bullet's own passes visit them, minus the ones those passes would not change: the
// step's results are the same to the bit.
#include <vector>

#include "platform/physics/bullet_include.h"

namespace dustrun {

class LevelDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    void updateAabbs() override;

    // Objects the step's passes visit, in the order of the world's array.
    const std::vector<btCollisionObject*>& awake();

  protected:
    void saveKinematicState(btScalar timeStep) override;
    void calculateSimulationIslands() override;

  private:
    // A static collider asleep stays asleep and its island fields stay what the first step left.
    static bool Skipped(const btCollisionObject& o);
    bool Settled(const btCollisionObject& o) const;

    std::vector<btCollisionObject*> awake_;
    bool awakeStale_ = true;
    // Statics added since the last step have not had their island fields set by a whole pass.
    std::vector<btCollisionObject*> unsettled_;
};

}  // namespace dustrun
