#pragma once
// Glides its object from a start position toward a target object, ever more slowly, following
// the target if it moves.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class SceneObject;

class varoanimate : public Component {
  public:
    // ---- designer ----
    Ref<SceneObject> finalpoint;  // whose position is approached
    Vec3 initposition{0.0f};      // world, m
    float duration = 1.0f;        // approach rate, 1/s (larger is faster)

    void Start() override;
    void Update() override;

    // One frame's move from p toward q over dt seconds at `rate`.
    static Vec3 Step(const Vec3& p, const Vec3& q, float dt, float rate);
};

}  // namespace dustrun
