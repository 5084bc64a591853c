#pragma once
namespace dustrun {
class TypeRegistry;
// Rigidbody, the colliders, Wheel, Terrain and their records.
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace dustrun
