#include "platform/physics/register_physics_types.h"

#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"

namespace dustrun {

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.AddRecord<FrictionCurve>("FrictionCurve")
        .Field("extremumSlip", &FrictionCurve::extremumSlip)
        .Field("extremumValue", &FrictionCurve::extremumValue)
        .Field("asymptoteSlip", &FrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &FrictionCurve::asymptoteValue)
        .Field("stiffness", &FrictionCurve::stiffness);
    r.AddRecord<JointSpring>("JointSpring")
        .Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
    r.AddComponent<RigidBody>("Rigidbody")
        .Field("mass", &RigidBody::mass)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Property("speed", &RigidBody::speed)
        .Property("velocity", &RigidBody::velocity)
        .Property("angularVelocity", &RigidBody::angularVelocity)
        .Method("Stop", &RigidBody::Stop)
        .Method("ResetCenterOfMass", &RigidBody::ResetCenterOfMass);

    r.AddComponent<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Method("Refresh", &Collider::Refresh);
    r.AddComponent<BoxCollider>("BoxCollider")
        .Inherit<Collider>()
        .Field("size", &BoxCollider::size);
    r.AddComponent<SphereCollider>("SphereCollider")
        .Inherit<Collider>()
        .Field("radius", &SphereCollider::radius);
    r.AddComponent<CapsuleCollider>("CapsuleCollider")
        .Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    r.AddComponent<MeshCollider>("MeshCollider")
        .Inherit<Collider>()
        .Field("convex", &MeshCollider::convex)
        .Field("mesh", &MeshCollider::mesh)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
    r.AddComponent<TerrainCollider>("TerrainCollider").Inherit<Collider>();

    r.AddComponent<Wheel>("Wheel")
        .Field("radius", &Wheel::radius)
        .Field("mass", &Wheel::mass)
        .Field("wheelDampingRate", &Wheel::wheelDampingRate)
        .Field("suspensionDistance", &Wheel::suspensionDistance)
        .Field("center", &Wheel::center)
        .Field("suspensionSpring", &Wheel::suspensionSpring)
        .Field("forwardFriction", &Wheel::forwardFriction)
        .Field("sidewaysFriction", &Wheel::sidewaysFriction)
        .Field("motorTorque", &Wheel::motorTorque)
        .Field("brakeTorque", &Wheel::brakeTorque)
        .Field("steerAngle", &Wheel::steerAngle)
        .Property("rpm", &Wheel::rpm)
        .Property("isGrounded", &Wheel::isGrounded)
        .Property("forwardSlip", [](const Wheel& w) { return w.lastHit().forwardSlip; })
        .Property("sidewaysSlip", [](const Wheel& w) { return w.lastHit().sidewaysSlip; })
        .Property("compression", &Wheel::compression);
}

}  // namespace dustrun
