#pragma once
// Scene queries that game code uses without touching the world.
#include <initializer_list>
#include <string_view>

#include "platform/core/math.h"

namespace dustrun {

class Collider;
class RigidBody;
class Scene;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    float distance = 0.0f;  // from the origin along the ray, m
    Vec3 point{0.0f};       // world, m
    Vec3 normal{0.0f};      // surface normal at the hit, world
};

struct Physics {
    // Closest hit along `dir` (need not be unit) within maxDistance metres; triggers are skipped
    // unless hitTriggers. False and an untouched hit when nothing is there.
    static bool Raycast(Scene& scene, const Vec3& origin, const Vec3& dir, float maxDistance,
                        RaycastHit& hit, bool hitTriggers = false);
    // The same through every collider of `own`: a car looking out from inside its own body.
    static bool RaycastPast(Scene& scene, const RigidBody& own, const Vec3& origin, const Vec3& dir,
                            float maxDistance, RaycastHit& hit);
    // Whether a solid collider (not a trigger, not one of `own`'s) whose object carries one of
    // `tags` may reach into the box lo..hi (world, m). It reads the broad phase's bounds, the
    // same ones a ray query starts from, so a ray inside the box can only hit what this finds.
    static bool AnyTaggedSolidIn(Scene& scene, const Vec3& lo, const Vec3& hi,
                                 std::initializer_list<std::string_view> tags,
                                 const RigidBody* own = nullptr);
    static constexpr float kGravity = -9.81f;  // m/s², along +y
};

}  // namespace dustrun
