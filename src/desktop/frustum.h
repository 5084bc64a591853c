#pragma once
// The six planes of a view-projection, for culling what is off screen.
#include <array>

#include "platform/core/math.h"

namespace dustrun {

class Frustum {
  public:
    Frustum() = default;
    // From a clip-space matrix whose depth runs -w..w (GL convention).
    explicit Frustum(const Mat4& viewProjection);
    bool SphereVisible(const Vec3& center, float radius) const;
    bool BoxVisible(const Vec3& min, const Vec3& max) const;

  private:
    std::array<glm::vec4, 6> planes_{};  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace dustrun
