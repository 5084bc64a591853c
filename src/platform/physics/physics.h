#pragma once
// Scene queries that game code uses without touching the world.
#include "platform/core/math.h"

namespace dustrun {

class Collider;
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
    static constexpr float kGravity = -9.81f;  // m/s², along +y
};

}  // namespace dustrun
