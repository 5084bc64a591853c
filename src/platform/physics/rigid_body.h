#pragma once
// A simulated body: designer settings, velocity and force access. The PhysicsWorld of the scene
// owns the Bullet side; colliders on this object and on child objects without a body of their own
// form its shape.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btRigidBody;

namespace dustrun {

class PhysicsWorld;
struct BodyState;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    // ---- designer ----
    float mass = 1.0f;  // kg
    float drag = 0.0f;  // linear drag, 1/s: v *= 1/(1 + drag*dt) each step; negative counts as 0
    float angularDrag = 0.05f;  // angular drag, 1/s, same rule as drag
    bool useGravity = true;
    bool isKinematic = false;     // moved by its transform, pushes dynamic bodies
    bool freezeRotation = false;  // contacts and forces never turn it (a walker, a crate on rails)

    // ---- run time ----
    Vec3 velocity() const;  // m/s, world
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // rad/s, world, right-handed about the axis
    void SetAngularVelocity(const Vec3& w);
    float speed() const;  // |velocity|, m/s

    void AddForce(const Vec3& f, ForceMode m = ForceMode::Force);

    Vec3 centerOfMass() const;  // body coordinates, m
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();        // back to the centre of the colliders' volumes
    Vec3 worldCenterOfMass() const;  // world, m

    // Moves body and object at once; velocity is kept unless set too.
    void Teleport(const Vec3& position, const Quat& rotation);
    // Forces and impulses queued this step are dropped; velocity and spin become zero.
    void Stop();

    btRigidBody* bullet() const;  // built on first use

    void Init() override;
    void OnStartRunning() override;
    void OnStopRunning() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class WheelSolver;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<BodyState> state_;
};

}  // namespace dustrun
