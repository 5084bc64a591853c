#include "platform/physics/register_physics_types.h"

#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"

namespace dustrun {

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.AddRecord<FrictionCurve>("FrictionCurve")
        .Field("extremumSlip", &FrictionCurve::extremumSlip, {0, 100})      // slip
        .Field("extremumValue", &FrictionCurve::extremumValue, {0, 100})    // force factor
        .Field("asymptoteSlip", &FrictionCurve::asymptoteSlip, {0, 100})    // slip
        .Field("asymptoteValue", &FrictionCurve::asymptoteValue, {0, 100})  // force factor
        .Field("stiffness", &FrictionCurve::stiffness, {0, 100});           // multiplier
    r.AddRecord<JointSpring>("JointSpring")
        .Field("spring", &JointSpring::spring, {0, 1e7})                 // N/m
        .Field("damper", &JointSpring::damper, {0, 1e6})                 // N s/m
        .Field("targetPosition", &JointSpring::targetPosition, {0, 1});  // share of the travel
    r.AddComponentType<RigidBody>("Rigidbody")
        .Field("mass", &RigidBody::mass, {1e-3, 1e6})             // kg
        .Field("drag", &RigidBody::drag, {0, 1e4})                // 1/s
        .Field("angularDrag", &RigidBody::angularDrag, {0, 1e4})  // 1/s
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("freezeRotation", &RigidBody::freezeRotation)
        .Property("speed", &RigidBody::speed)
        .Property("velocity", &RigidBody::velocity)
        .Property("angularVelocity", &RigidBody::angularVelocity)
        .Method("Stop", &RigidBody::Stop)
        .Method("ResetCenterOfMass", &RigidBody::ResetCenterOfMass);

    r.AddComponentType<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center, {-1e5, 1e5})  // m
        .Method("Refresh", &Collider::Refresh);
    r.AddComponentType<BoxCollider>("BoxCollider")
        .Inherit<Collider>()
        .Field("size", &BoxCollider::size, {0, 1e5});  // m
    r.AddComponentType<SphereCollider>("SphereCollider")
        .Inherit<Collider>()
        .Field("radius", &SphereCollider::radius, {0, 1e5});  // m
    r.AddComponentType<CapsuleCollider>("CapsuleCollider")
        .Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius, {0, 1e5})       // m
        .Field("height", &CapsuleCollider::height, {0, 1e5})       // m
        .Field("direction", &CapsuleCollider::direction, {0, 2});  // axis: 0 x, 1 y, 2 z
    r.AddComponentType<MeshCollider>("MeshCollider")
        .Inherit<Collider>()
        .Field("convex", &MeshCollider::convex)
        .Field("mesh", &MeshCollider::mesh)
        .Field("vertices", &MeshCollider::vertices, {-1e5, 1e5})  // m
        .Field("triangles", &MeshCollider::triangles, {0, 1e6});  // vertex indices
    r.AddComponentType<TerrainCollider>("TerrainCollider").Inherit<Collider>();

    r.AddComponentType<Wheel>("Wheel")
        .Field("radius", &Wheel::radius, {0.01, 10})                       // m
        .Field("mass", &Wheel::mass, {0.01, 1e4})                          // kg
        .Field("wheelDampingRate", &Wheel::wheelDampingRate, {0, 1e4})     // N m s
        .Field("suspensionDistance", &Wheel::suspensionDistance, {0, 10})  // m
        .Field("center", &Wheel::center, {-100, 100})                      // m
        .Field("suspensionSpring", &Wheel::suspensionSpring)
        .Field("forwardFriction", &Wheel::forwardFriction)
        .Field("sidewaysFriction", &Wheel::sidewaysFriction)
        .Field("motorTorque", &Wheel::motorTorque, {-1e6, 1e6})  // N m
        .Field("brakeTorque", &Wheel::brakeTorque, {0, 1e6})     // N m
        .Field("steerAngle", &Wheel::steerAngle, {-180, 180})    // degrees
        .Property("rpm", &Wheel::rpm)
        .Property("isGrounded", &Wheel::isGrounded)
        .Property("forwardSlip", [](const Wheel& w) { return w.lastHit().forwardSlip; })
        .Property("sidewaysSlip", [](const Wheel& w) { return w.lastHit().sidewaysSlip; })
        .Property("compression", &Wheel::compression);
}

}  // namespace dustrun
