/*
 * Describes the physics components and their two records to the type registry, so they can be
 * reached by name. Each entry chains the fields, read-only values and methods it exposes, and
 * numeric fields carry a pair of bounds in the unit noted beside them. The concrete colliders
 * inherit the entry of Collider and add only what is their own.
 */
#include "platform/physics/register_physics_types.h"

#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"

namespace dustrun {

// The records stand ahead of the components, and Collider ahead of the types that inherit it, so
// what an entry builds on is registered first.
void RegisterPhysicsTypes(TypeRegistry& r) {
    r.AddRecord<FrictionCurve>("FrictionCurve")
        .FIELD_OF(FrictionCurve, extremumSlip, {0, 100})    // slip
        .FIELD_OF(FrictionCurve, extremumValue, {0, 100})   // force factor
        .FIELD_OF(FrictionCurve, asymptoteSlip, {0, 100})   // slip
        .FIELD_OF(FrictionCurve, asymptoteValue, {0, 100})  // force factor
        .FIELD_OF(FrictionCurve, stiffness, {0, 100});      // multiplier
    r.AddRecord<JointSpring>("JointSpring")
        .FIELD_OF(JointSpring, spring, {0, 1e7})         // N/m
        .FIELD_OF(JointSpring, damper, {0, 1e6})         // N s/m
        .FIELD_OF(JointSpring, targetPosition, {0, 1});  // share of the travel
    // The registered name is spelled "Rigidbody", unlike the class. The lower bound of mass equals
    // the 1e-3 kg floor used when the body is built, so a mass within bounds is used unchanged.
    // Velocities are listed as values, since changing them goes through the setters.
    r.AddComponentType<RigidBody>("Rigidbody")
        .FIELD_OF(RigidBody, mass, {1e-3, 1e6})      // kg
        .FIELD_OF(RigidBody, drag, {0, 1e4})         // 1/s
        .FIELD_OF(RigidBody, angularDrag, {0, 1e4})  // 1/s
        .FIELDS_OF(RigidBody, useGravity, isKinematic, freezeRotation)
        .VALUES_OF(RigidBody, speed, velocity, angularVelocity)
        .METHODS_OF(RigidBody, Stop, ResetCenterOfMass);

    // These two fields decide what CollectParts and RebuildLoose build, so they belong to every
    // collider kind.
    r.AddComponentType<Collider>("Collider")
        .FIELD_OF(Collider, isTrigger)
        .FIELD_OF(Collider, center, {-1e5, 1e5})  // m
        .METHOD_OF(Collider, Refresh);
    r.AddComponentType<BoxCollider>("BoxCollider")
        .Inherit<Collider>()
        .FIELD_OF(BoxCollider, size, {0, 1e5});  // m
    r.AddComponentType<SphereCollider>("SphereCollider")
        .Inherit<Collider>()
        .FIELD_OF(SphereCollider, radius, {0, 1e5});  // m
    r.AddComponentType<CapsuleCollider>("CapsuleCollider")
        .Inherit<Collider>()
        .FIELD_OF(CapsuleCollider, radius, {0, 1e5})    // m
        .FIELD_OF(CapsuleCollider, height, {0, 1e5})    // m
        .FIELD_OF(CapsuleCollider, direction, {0, 2});  // axis: 0 x, 1 y, 2 z
    r.AddComponentType<MeshCollider>("MeshCollider")
        .Inherit<Collider>()
        .FIELDS_OF(MeshCollider, convex, mesh)
        .FIELD_OF(MeshCollider, vertices, {-1e5, 1e5})  // m
        .FIELD_OF(MeshCollider, triangles, {0, 1e6});   // vertex indices
    // Has no fields of its own to expose, only those of Collider.
    r.AddComponentType<TerrainCollider>("TerrainCollider").Inherit<Collider>();

    // The slips sit in the record returned by lastHit(), not on the wheel, so they need small
    // getters instead of the member macros.
    r.AddComponentType<Wheel>("Wheel")
        .FIELD_OF(Wheel, radius, {0.01, 10})           // m
        .FIELD_OF(Wheel, mass, {0.01, 1e4})            // kg
        .FIELD_OF(Wheel, wheelDampingRate, {0, 1e4})   // N m s
        .FIELD_OF(Wheel, suspensionDistance, {0, 10})  // m
        .FIELD_OF(Wheel, center, {-100, 100})          // m
        .FIELDS_OF(Wheel, suspensionSpring, forwardFriction, sidewaysFriction)
        .FIELD_OF(Wheel, motorTorque, {-1e6, 1e6})  // N m
        .FIELD_OF(Wheel, brakeTorque, {0, 1e6})     // N m
        .FIELD_OF(Wheel, steerAngle, {-180, 180})   // degrees
        .VALUES_OF(Wheel, rpm, isGrounded)
        .Property("forwardSlip", [](const Wheel& w) { return w.lastHit().forwardSlip; })
        .Property("sidewaysSlip", [](const Wheel& w) { return w.lastHit().sidewaysSlip; })
        .VALUE_OF(Wheel, compression);
}

}  // namespace dustrun
