#pragma once
// Draws one of the built-in primitive meshes with the object's world pose and a flat colour.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

// Sizes before the object's scale, centred on the object:
//   box 1 m cube; sphere 1 m across; cylinder 1 m across and 1 m tall along +y;
//   capsule 1 m across and 2 m tall along +y; plane 1 m x 1 m in x-z, facing +y (one-sided).
enum class PrimitiveMesh { Box, Sphere, Cylinder, Plane, Capsule };

class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vec3 color{1.0f};  // RGB, 0..1
    bool visible = true;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace dustrun
