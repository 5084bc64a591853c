#pragma once
// The Bullet side of bodies and colliders, kept by the PhysicsWorld.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet_include.h"
#include "platform/physics/shape_bundle.h"

namespace dustrun {

class Collider;
class RigidBody;
class Wheel;

// What a btCollisionObject's user index says its user pointer is: a Collider, or the BodyState of
// a rigid body.
enum class BulletOwner : int { None = 0, Collider = 1, Body = 2 };

// Broad-phase groups: who may pair with whom.
namespace group {
constexpr int kDynamic = 1 << 6;
constexpr int kKinematic = 1 << 7;
constexpr int kStatic = 1 << 8;
constexpr int kBodyTrigger = 1 << 9;
constexpr int kStaticTrigger = 1 << 10;
constexpr int kNothing = 0;
constexpr int kSolid = kDynamic | kKinematic | kStatic;
constexpr int kAll = kSolid | kBodyTrigger | kStaticTrigger;
}  // namespace group

struct ColliderState {
    // What the step's look for moved statics reads comes first, close together.
    Vec3 worldPos{0.0f};  // static: the object's pose at the last update
    Quat worldRot{1, 0, 0, 0};
    RigidBody* owner = nullptr;
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and all triggers
    bool inWorld = false;
    bool registered = false;  // enabled and active
    bool dirty = true;        // shape or placement must be rebuilt
    bool shapeMovable = false;
    int childIndex = -1;   // in the owner's compound
    std::uint64_t id = 0;  // creation order in the world; orders events
    std::unique_ptr<ShapeBundle> shape;
    btTransform local;  // pose relative to the owner's centre-of-mass frame
};

struct BodyState {
    std::uint32_t id = 0;  // non-zero; pairs of one body never collide with each other
    bool registered = false;
    bool dirty = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a body with no colliders still needs a shape
    std::vector<Collider*> children;             // compound child index -> collider
    std::vector<Collider*> triggers;
    std::vector<Wheel*> wheels;
    bool inWorld = false;  // in Bullet's world
    // No solid part and not kinematic: it meets nothing, so the PhysicsWorld moves it itself and
    // Bullet's step never visits it.
    bool free = false;
    int lagSteps = 0;  // free: steps it has not been moved yet (far from every car, unpushed)
    btVector3 lagVelocity{0, 0, 0};  // m/s, the velocity of those steps
    btVector3 lagSpin{0, 0, 0};      // rad/s
    Vec3 com{0.0f};                  // centre of mass, body coordinates, m
    bool customCom = false;
    float builtMass = -1.0f;  // kg
    bool builtKinematic = false;
    bool builtGravity = true;
    bool wheelsChanged = true;  // sprung masses must be recomputed
    Vec3 writtenPos{0.0f};      // pose last written to the object, to notice outside moves
    Quat writtenRot{1, 0, 0, 0};
    float volume = 0.0f;  // m^3 of the compound
    // Velocity before the Bullet step, so that contacts report how fast things met.
    btVector3 preVelocity{0, 0, 0};  // m/s
    btVector3 preSpin{0, 0, 0};      // rad/s
    btVector3 preCom{0, 0, 0};       // m, world
};

// The collider behind a Bullet object; `childIndex` picks the child of a body's compound (-1 for
// none).
inline Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    switch (static_cast<BulletOwner>(object->getUserIndex())) {
        case BulletOwner::Collider:
            return static_cast<Collider*>(object->getUserPointer());
        case BulletOwner::Body: {
            const auto& children =
                static_cast<const BodyState*>(object->getUserPointer())->children;
            if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
                return children[static_cast<std::size_t>(childIndex)];
            return children.size() == 1 ? children[0] : nullptr;
        }
        default:
            return nullptr;
    }
}

}  // namespace dustrun
