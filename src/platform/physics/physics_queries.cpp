#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace dustrun {

bool Physics::Raycast(Scene& scene, const Vec3& origin, const Vec3& dir, float maxDistance,
                      RaycastHit& hit, bool hitTriggers) {
    return scene.System<PhysicsWorld>().Raycast(origin, dir, maxDistance, hit, hitTriggers);
}

}  // namespace dustrun
