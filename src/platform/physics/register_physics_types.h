#pragma once
namespace dustrun {
class TypeRegistry;
// Rigidbody, the colliders, Wheel and their records.
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace dustrun
