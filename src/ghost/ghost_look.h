#pragma once
// The ghost's body: a see-through copy of a car's meshes, as the car stands, and nothing else —
// no body, collider, sound, lights or driver — so it can touch neither the race nor the AI.
#include "platform/core/math.h"

namespace dustrun {

class Scene;
class SceneObject;

inline constexpr float kGhostAlpha = 0.5f;            // how much of the ghost covers, 0..1
inline constexpr Vec3 kGhostTint{0.55f, 0.8f, 1.0f};  // RGB it leans toward
inline constexpr float kGhostTintShare = 0.55f;       // 0 the car's colours .. 1 the tint

// A new root object "Ghost" at the car's pose holding a copy of every active mesh of `car`'s
// tree at the same place relative to the car.
SceneObject* MakeGhostLook(Scene& scene, const SceneObject& car);

}  // namespace dustrun
