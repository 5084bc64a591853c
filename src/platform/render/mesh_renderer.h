#pragma once
// Draws one of the built-in primitive meshes with the object's world pose and a flat colour.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/geometry/car_body_shapes.h"

namespace dustrun {

// Sizes before the object's scale, centred on the object:
//   box 1 m cube; sphere 1 m across; cylinder 1 m across and 1 m tall along +y;
//   capsule 1 m across and 2 m tall along +y; plane 1 m x 1 m in x-z, facing +y (one-sided).
//   tyre 1 m across and 1 m wide along +y, a rounded tread with a hole for the rim;
//   rim 0.7 m across and 0.8 m wide along +y, a dished wheel with five spokes;
//   cone 1 m across at the base (y = -0.5) to a point at y = +0.5;
//   roundbox a 1 m cube with rounded edges;
//   carbody, carglass, headlamps, taillamps, carstripe: the parts of the car body `body` names,
//   each in the 1 m box of the whole body (CarBodyShape), scaled to the car's width, height and
//   length.
enum class PrimitiveMesh {
    Box,
    Sphere,
    Cylinder,
    Plane,
    Capsule,
    Tyre,
    Rim,
    Cone,
    RoundBox,
    CarBody,
    CarGlass,
    CarHeadlamps,
    CarTaillamps,
    CarStripe
};
inline constexpr int kPrimitiveMeshes = 14;

class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    CarBodyStyle body = CarBodyStyle::Hatch;  // which body the car meshes are parts of
    Vec3 color{1.0f};                         // RGB, 0..1
    bool visible = true;
    float smoothness = 0.0f;  // 0 matte .. 1 polished: highlight and, under a probe, reflection
    float emission = 0.0f;    // light of its own: 0 lit normally, 1 glows at its full colour
    bool castShadows = true;
    // 1 opaque; below 1 drawn see-through over the finished scene, casting no shadow (a ghost).
    float alpha = 1.0f;  // 0 .. 1

    void OnStartRunning() override;
    void OnStopRunning() override;
};

}  // namespace dustrun
