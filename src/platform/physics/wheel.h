#pragma once
// A vehicle wheel: suspension, spin and tyre forces on the body of the car, computed by the
// PhysicsWorld inside each physics step. It lives on a child object of the car body; the wheel
// hangs from `center` along the object's -y axis and rolls along its +z axis. Each spring carries
// its share of the body's weight at targetPosition and pushes back about that point, so a car
// stands at its designed height whatever the spring rate.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/friction_curve.h"

namespace dustrun {

class PhysicsWorld;
class RigidBody;

struct JointSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // rest point, fraction of travel: 0 compressed .. 1 extended
};

struct WheelHit {
    Vec3 point{0.0f};           // tyre contact, world, m
    Vec3 normal{0.0f};          // ground normal, world; zero when in the air
    Vec3 forwardDir{0.0f};      // rolling direction on the ground, world
    Vec3 sidewaysDir{0.0f};     // to the wheel's right on the ground, world
    float force = 0.0f;         // suspension force, N, + pushes the car up
    float forwardSlip = 0.0f;   // (rim - ground speed) / max(|ground speed|, 1 m/s), + spins faster
    float sidewaysSlip = 0.0f;  // slip angle, rad, atan(lateral / |forward speed|), + slides right
    Collider* collider = nullptr;
};

class Wheel : public Component {
  public:
    // ---- designer ----
    float radius = 0.4f;              // m
    float mass = 20.0f;               // kg, sets the spin inertia 0.5·m·r²
    float wheelDampingRate = 0.25f;   // spin friction, N·m·s/rad
    float suspensionDistance = 0.3f;  // travel, m
    Vec3 center{0.0f};                // mount point in this object's space, m
    JointSpring suspensionSpring;
    FrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    FrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // ---- inputs, set each step by the car's controller ----
    float motorTorque = 0.0f;  // N·m, + drives forward
    float brakeTorque = 0.0f;  // N·m, >= 0; never reverses the spin, a huge value locks the wheel
    float steerAngle = 0.0f;   // degrees, + to the right

    // ---- outputs ----
    float rpm() const { return state_.rpm; }  // spin, revolutions per minute, + rolls forward
    bool isGrounded() const { return state_.grounded; }
    // False (and a zeroed hit) when in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Pose of the visible wheel: suspension travel, steering and spin.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    RigidBody* attachedRigidbody() const;

    // 0 fully extended .. 1 fully compressed
    float compression() const { return state_.compression; }
    // The last ground hit, kept while in the air (the slip read-outs of the type registry).
    const WheelHit& lastHit() const { return state_.lastHit; }

    void OnStartRunning() override;
    void OnStopRunning() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend class WheelSolver;
    // What the wheel model carries from one step to the next; none of it is scene data.
    struct State {
        float spin = 0.0f;         // rad/s, + rolls forward
        float spinAngle = 0.0f;    // rad, for the visible pose
        float rpm = 0.0f;          // rev/min, + rolls forward
        float extension = 0.0f;    // wheel centre below the mount point, m
        float compression = 0.0f;  // 0 fully extended .. 1 fully compressed
        float sprungMass = 0.0f;   // kg of the body this wheel carries
        bool grounded = false;
        WheelHit hit;      // current contact (valid while grounded)
        WheelHit lastHit;  // last contact, for the slip read-outs in the air
    };
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;  // cached by the world at each structure change
    State state_;
};

}  // namespace dustrun
