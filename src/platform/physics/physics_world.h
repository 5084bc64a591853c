#pragma once
// The scene's physics: one Bullet world, stepped once per fixed step. Before the Bullet step the
// wheels push on their bodies; after it poses go back to the transforms and trigger and collision
// events go out. Bodies and colliders register themselves when enabled; the world builds their
// Bullet side lazily, so fields set right after SceneObject::Add still count.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_state.h"
#include "platform/physics/wheel_solver.h"

namespace dustrun {

class Collider;
class RigidBody;
class TerrainCollider;
class Wheel;

class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void Simulate(float dt) override;

    Scene& scene() const { return scene_; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    Vec3 gravity() const { return gravity_; }  // m/s², world
    void SetGravity(const Vec3& g);

    // Brings the Bullet side in line with the components; steps and queries call it.
    void Sync();

    // `ignore`: a body whose colliders the ray passes through.
    bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit,
                 bool hitTriggers, const RigidBody* ignore = nullptr);
    bool AnyTaggedSolidIn(const Vec3& lo, const Vec3& hi,
                          std::initializer_list<std::string_view> tags, const RigidBody* ignore);

    // ---- called by the components ----
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ForgetCollider(Collider& collider);
    void AddWheel(Wheel& wheel);
    void RemoveWheel(Wheel& wheel);
    void MarkDirty() { structureDirty_ = true; }
    void EnsureBuilt(RigidBody& body);

  private:
    RigidBody* FindOwner(const Collider& collider) const;
    // The steps of rebuilding a body's Bullet side, in order.
    struct BodyPart {
        Collider* collider;
        btTransform pose;  // in the body object's frame, then about the centre of mass
    };
    void RebuildBody(RigidBody& body);
    float CollectParts(RigidBody& body, std::vector<BodyPart>& parts);  // m^3 of the solid parts
    static void PlaceCentreOfMass(BodyState& s, const std::vector<BodyPart>& parts, float volume);
    btVector3 BuildCompound(RigidBody& body, std::vector<BodyPart>& parts, float volume);
    void CreateBody(RigidBody& body, bool shapeless, const btVector3& inertia);
    static void SetUpContinuousCollision(BodyState& s);
    void AddBodyToWorld(RigidBody& body, bool shapeless);
    void AddBodyTriggers(BodyState& s);
    void RemoveBodyFromWorld(RigidBody& body);
    void RebuildLoose(Collider& collider);  // static collider or trigger of its own
    void DetachCollider(Collider& collider);
    void RefreshBodySettings(RigidBody& body);
    // A body whose rotation is frozen turns only when it is teleported.
    void ApplyRotationFreedom(RigidBody& body);
    void FollowTransforms();
    void ApplyDrag(float dt);
    void PlaceBodyTriggers();
    void SweepFastBodies();  // continuous collision, after the Bullet step
    void MoveFreeBodies(float dt);
    bool FarFromEveryCar(const btVector3& at) const;
    void WriteBack();

    Scene& scene_;
    Vec3 gravity_{0.0f, Physics::kGravity, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Wheel*> wheels_;
    std::vector<TerrainCollider*> terrains_;  // also in colliders_; they follow their heights
    // Each step looks at a quarter of the colliders for moved statics (at least
    // kMinStaticChecksPerStep, at most kStaticChecksPerStep), so a moved one follows within four
    // steps in a level of up to 2048 colliders.
    static constexpr std::size_t kStaticShare = 4;
    static constexpr std::size_t kMinStaticChecksPerStep = 32;
    static constexpr std::size_t kStaticChecksPerStep = 512;
    std::size_t staticCursor_ = 0;  // where FollowTransforms goes on looking for moved statics
    // colliders_ again, index for index, with what that look reads: it goes through hundreds a
    // step and need not visit the components themselves.
    struct StaticWatch {
        Collider* collider;
        ColliderState* state;
        const Transform* transform;
    };
    std::vector<StaticWatch> watches_;
    std::uint64_t nextColliderId_ = 1;
    std::uint32_t nextBodyId_ = 1;
    bool structureDirty_ = true;

    // A free body this far from every body on wheels, with nothing pushing it, is moved a few
    // steps at once: its pose is only looked at, and a car is not near enough to see it stutter.
    static constexpr float kFarFromCars = 80.0f;  // m
    static constexpr int kFarStride = 5;          // steps moved at once
    std::vector<btVector3> carSpots_;             // m, world: centres of the bodies on wheels

    WheelSolver wheelSolver_;
    ContactTracker contacts_;
};

}  // namespace dustrun
