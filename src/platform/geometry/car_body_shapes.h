#pragma once
// Car bodies built from a side profile: a loft of bevelled cross-sections along the length with
// the bonnet, windscreen, roof and boot of the profile, wheel wells with fender bulges over them,
// and the glass, lamps and a centre stripe as separate meshes that fit the same body. Every mesh
// fills the unit box (x -0.5..0.5 across, y -0.5..0.5 from the body's underside to the roof,
// z -0.5..0.5 from the tail to the nose); a car's object scale gives it its width, height and
// length.
#include "platform/geometry/primitive_shapes.h"

namespace dustrun {

enum class CarBodyStyle {
    Hatch,
    Sedan,
    Coupe,
    Buggy,
    Pickup,
    Suv,
    Truck,
    Rally,
    Sport,
    Gt,
    Hyper,
    BoxTruck
};
inline constexpr int kCarBodyStyles = 12;

enum class CarBodyPart { Body, Glass, Headlamps, Taillamps, Stripe };
inline constexpr int kCarBodyParts = 5;

// `detail` 0 is the finest; higher levels sample the length more coarsely.
MeshData CarBodyShape(CarBodyStyle style, CarBodyPart part, int detail);

// A 1 m cube with its edges and corners rounded off by `bevel` m.
MeshData RoundBoxShape(float bevel = 0.12f);

}  // namespace dustrun
