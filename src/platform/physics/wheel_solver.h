#pragma once
// The wheel model: suspension rays per wheel once per physics step, then suspension, spin and tyre
// forces integrated in sub-steps against a private copy of the body's velocity, which becomes the
// body's velocity before the Bullet step. Gravity and the forces queued on the body are folded in
// here, so the body's own Bullet gravity is off while it has wheels.
#include <vector>

#include "platform/physics/bullet_include.h"
#include "platform/physics/wheel_ground.h"

namespace dustrun {

class Collider;
class RigidBody;
class Wheel;
struct BodyState;

class WheelSolver {
  public:
    static constexpr int kSubSteps = 5;
    static constexpr int kTyreIterations = 3;   // passes over the tyres per sub-step, at most
    static constexpr float kConverged = 1e-5f;  // m/s; a pass that changes less ends the solve
    static constexpr float kLowSpeed =
        1.0f;  // m/s; below it rolling tyres stick like static friction
    static constexpr float kRollingResistance = 0.015f;  // force per unit load

    explicit WheelSolver(btCollisionWorld& world) : world_(world) {}
    // What the wheels stand on; the world names its heightfields here each step.
    WheelGround& ground() { return ground_; }

    void Step(BodyState& state, const btVector3& gravity, float dt);
    // Splits the body's weight over its wheels so that each suspension carries its share at rest.
    static void ComputeSprungMasses(RigidBody& body, BodyState& state);

  private:
    struct Contact {
        Wheel* wheel = nullptr;
        bool grounded = false;  // the cast found ground in reach
        bool lifted = false;    // the suspension ran out of travel in the last sub-step
        btVector3 mount, up, forward, right;   // world; forward and right are steered
        btVector3 ahead;                       // rolling direction across the suspension axis
        btVector3 point, normal;               // ground contact, world
        btVector3 groundForward, groundRight;  // tyre axes in the ground plane
        btVector3 groundVelocity;              // of the ground at the contact, m/s
        btVector3 lever;                       // contact - centre of mass, m
        btVector3 mountLever;                  // mount - centre of mass, m
        btVector3 offset;                      // mount displacement so far in this step, m
        btScalar invMassForward = 0;  // 1/kg of the body at the contact along groundForward
        btScalar invMassSide = 0;     // 1/kg along groundRight
        // lever × direction, and the body's spin per unit impulse along it (1/(kg·m)).
        btVector3 leverForward, leverSide, leverNormal, mountNormal;
        btVector3 spinForward, spinSide, spinNormal;
        float groundForwardSpeed = 0, groundSideSpeed = 0;  // m/s of the ground at the contact
        btScalar groundNormalSpeed = 0;                     // m/s
        btScalar upAlongNormal = 1;                         // cosine of the ground's tilt
        btRigidBody* ground = nullptr;                      // a dynamic body under the wheel
        btVector3 groundImpulse;                            // pushed into that body this step, N·s
        Collider* collider = nullptr;
        const btCollisionObject* hitObject = nullptr;
        float extension0 = 0;  // centre below the mount at the cast, m
        float extension = 0;   // centre below the mount, m
        float force = 0;       // suspension, N
        float forwardSlip = 0, sidewaysSlip = 0;
        float slipAfter = 0;           // the forward slip left once the tyre has answered the motor
        float radius = 0, travel = 0;  // m, the wheel's, fixed for the step
        float inertia = 0;             // kg·m², the wheel's spin inertia
        // Tyre state within one sub-step.
        float spin = 0;                             // rad/s
        float spinStart = 0;                        // rad/s, after the motor, before the tyre
        float capForward = 0, capSide = 0;          // N, what the curves allow now, rolling
        float peakForward = 0, peakSide = 0;        // N, the friction ellipse, rolling
        float lockCapForward = 0, lockCapSide = 0;  // N, the same for a locked wheel
        float slideForward = 0, slideSide = 0;      // N, the ellipse of a locked wheel
        float hold = 0;                             // angular impulse the brake can give, N·m·s
        bool locked = false;                        // the brake holds the wheel still
        float forwardForce = 0, sideForce = 0;      // accumulated over the passes, N
        // Fixed for the step: the force that removes one m/s of sliding speed in a sub-step,
        // N·s/m, rolling (rim and body), locked (body alone) and sideways; the spin a newton takes
        // from the rim in a sub-step, rad/s; the normalised forward slip it takes at 1 m/s, 1/N.
        float rollGain = 0, lockGain = 0, sideGain = 0;
        float spinPerForce = 0;
        float slipPerNewtonAtSpeed = 0;
        float perForwardExtremum = 0, perSideExtremum = 0;  // 1 / the curves' extremum slips
        float invPeakForward = 0, invPeakSide = 0;  // 1/N, the ellipses; 0 when it has no size
        float invSlideForward = 0, invSlideSide = 0;
        // What the rolling forward cap is solved from: slips normalised by their curves' extremum,
        // the normalised slip a newton takes away (1/N), the standstill blend (0..1).
        float normalForwardSlip = 0, normalSideSlip = 0, slipPerNewton = 0, low = 0;

        // Sliding speed of the body against the ground at the contact, m/s.
        template <class M>
        float ForwardSpeed(const M& m) const {
            return static_cast<float>(m.v.dot(groundForward) + m.w.dot(leverForward)) -
                   groundForwardSpeed;
        }
        template <class M>
        float SideSpeed(const M& m) const {
            return static_cast<float>(m.v.dot(groundRight) + m.w.dot(leverSide)) - groundSideSpeed;
        }
    };
    // The body's velocity as the sub-steps see it.
    struct Motion {
        btVector3 v, w;
        btScalar invMass;
        btMatrix3x3 invInertia;
        btVector3 At(const btVector3& lever) const { return v + w.cross(lever); }
    };

    // The wheel's mount and axes; widens [lo, hi] to hold its suspension rays.
    static void Place(Contact& c, btVector3& lo, btVector3& hi);
    void Cast(Contact& c);
    static void Suspend(Contact& c, Motion& m, btScalar gravity, float h);
    static void PrepareTyre(Contact& c, const Motion& m, float h);
    static void RollingCap(Contact& c);
    // Returns how much the pass changed the contact's velocity, m/s.
    static float SolveTyre(Contact& c, Motion& m, float h);
    // `last`: the step's final sub-step, whose slip the wheel reports.
    static void EndTyre(Contact& c, const Motion& m, bool last);
    static void Finish(Contact& c, float dt);

    btCollisionWorld& world_;
    WheelGround ground_;
    std::vector<Contact> contacts_;  // per wheel of the body being stepped; keeps its capacity
};

}  // namespace dustrun
