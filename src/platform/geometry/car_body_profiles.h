#pragma once
// The side profiles of the car bodies, in the unit terms of CarBodyShape: z from the tail (-0.5)
// to the nose (+0.5), y from the body's underside (0) to the roof (1), x from the middle (0) to
// the flank (0.5).
#include <vector>

#include "platform/geometry/car_body_shapes.h"

namespace dustrun {

struct ProfilePoint2 {
    float z;
    float y;
};

// A lamp's lens on the nose or the tail: its x and y extent on the right-hand side (mirrored).
struct LampRect {
    float x0, x1, y0, y1;
};

struct CarBodyProfile {
    std::vector<ProfilePoint2> top;  // the body's top line, nose to tail, z falling
    float belt = 0.55f;              // y of the waist line where the glasshouse starts
    float roofWidth = 0.85f;         // the roof's width as a share of the body's (tumblehome)
    // Glass, by z: the windscreen runs from the cowl up to the roof's front edge, the rear
    // window from the roof's rear edge down to its base, the side windows between sideRear and
    // sideFront, broken by the pillars.
    float cowl = 0.2f, roofFront = 0.0f, roofRear = -0.3f, rearBase = -0.45f;
    float sideFront = 0.15f, sideRear = -0.3f;
    float pillars[2] = {0.0f, 0.0f};
    float pillarHalf = 0.0f;  // half the width of a pillar along z; 0: no pillars
    // Wheel wells: centred at +-archZ and archY, radii archRz along z and archRy up, with an
    // inner wall at wellX; none on bodies whose wheels stand outside them.
    bool arches = true;
    float archZ = 0.31f, archY = 0.1f, archRz = 0.1f, archRy = 0.35f, wellX = 0.36f;
    LampRect head{0.26f, 0.41f, 0.26f, 0.34f};
    LampRect tail{0.27f, 0.41f, 0.36f, 0.45f};
    float stripeHalf = 0.11f;  // half the centre stripe's width
};

const CarBodyProfile& BodyProfile(CarBodyStyle style);

}  // namespace dustrun
