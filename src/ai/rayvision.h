#pragma once
// Looks ahead for trucks with rays and dodges them with sideways and yaw velocity kicks toward
// the side with more free space.
#include "platform/core/component.h"
#include "platform/physics/physics.h"

namespace dustrun {

class RigidBody;
class SceneObject;

class rayvision : public Component {
  public:
    // ---- run-time state ----
    RaycastHit Vision;       // hit of the forward rays
    RaycastHit Vision1;      // unused
    RaycastHit Vision2;      // unused
    RaycastHit Visionl;      // hit of the leftward side ray
    RaycastHit Visionr;      // hit of the rightward side ray
    float ldistance = 0.0f;  // free space to the left, m
    float rdistance = 0.0f;  // free space to the right, m

    // ---- designer settings ----
    Ref<SceneObject> left;   // left front sensor; its forward axis is the ray
    Ref<SceneObject> right;  // right front sensor
    float waittime = 0.0f;   // game clock until which it only rests, s
    Ref<RigidBody> car;      // the car's body
    float raylength = 0.0f;  // centre forward ray, m, >= 0

    void PhysicsStep() override;

  private:
    static constexpr float kSensorRay = 10.0f;  // m, the two sensors' rays
    // A ray that skips the car's own colliders.
    bool Cast(const Vec3& origin, const Vec3& direction, float length, RaycastHit& hit);
    // Whether a truck may lie along any of the look-ahead rays (`ahead`: unit forward axis).
    bool TruckInReach(const Vec3& eye, const Vec3& ahead);
};

}  // namespace dustrun
