/*
 * Forwards scene queries to the scene's PhysicsWorld system, so that callers need to hold only the
 * Scene. Both ray functions end in the same PhysicsWorld::Raycast; RaycastPast fixes hitTriggers
 * to false and passes the body whose own colliders the ray must go through.
 */
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace dustrun {

bool Physics::Raycast(Scene& scene, const Vec3& origin, const Vec3& dir, float maxDistance,
                      RaycastHit& hit, bool hitTriggers) {
    return scene.System<PhysicsWorld>().Raycast(origin, dir, maxDistance, hit, hitTriggers);
}

bool Physics::RaycastPast(Scene& scene, const RigidBody& own, const Vec3& origin, const Vec3& dir,
                          float maxDistance, RaycastHit& hit) {
    return scene.System<PhysicsWorld>().Raycast(origin, dir, maxDistance, hit, false, &own);
}

bool Physics::AnyTaggedSolidIn(Scene& scene, const Vec3& lo, const Vec3& hi,
                               std::initializer_list<std::string_view> tags, const RigidBody* own) {
    return scene.System<PhysicsWorld>().AnyTaggedSolidIn(lo, hi, tags, own);
}

}  // namespace dustrun
