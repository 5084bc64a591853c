/*
 * Holds the table of side profiles, one per car style, from which the body, glass, lamp and stripe
 * meshes are lofted. Make turns short positional lists into the named fields of a profile, and
 * BuildProfiles calls it once for each style. BodyProfile builds the table on its first call and
 * afterwards only indexes it. The numbers are shares of the body's own length, height and width,
 * so a profile carries no real size.
 */
#include "platform/geometry/car_body_profiles.h"

#include <array>

namespace dustrun {
namespace {

// The wells follow the catalogue's chassis of each kit (wheelbase, wheel size, ride height and
// track, tools/gen_cars.py): centre along and up, radii along and up, inner wall.
struct Well {
    // The order is that of the braces in the table: centre z, centre y, radius along z, radius up,
    // inner wall x. The hatch's 0.32, 0.105, 0.101, 0.344 gives openings from z 0.219 to 0.421
    // and, mirrored, from -0.421 to -0.219, with the well's roof peaking at 0.105 + 0.344 = 0.449
    // of the body's height.
    float z, y, rz, ry, x;
};

// The lists are plain floats, so a swapped pair still compiles and only shows in the mesh. `glass`
// is cowl, roof front, roof rear, rear base; `side` is front then rear; `pillars` is two centres
// and then the half width. `top` needs at least one point and must run with z falling, because
// TopAt takes the first point as the nose and stops at the first one not ahead of z.
CarBodyProfile Make(std::vector<ProfilePoint2> top, float belt, float roof,
                    std::array<float, 4> glass, std::array<float, 2> side,
                    std::array<float, 3> pillars, Well well, LampRect head, LampRect tail,
                    float stripe) {
    CarBodyProfile p;
    // The list arrives by value, so moving it hands its storage to the profile without a second
    // copy of the points.
    p.top = std::move(top);
    // Above the belt the flank leans in linearly to `roof` at y 1. The sedan's 0.55 and 0.84 take
    // a half width of 0.5 down to 0.46 at y 0.775 and 0.42 at the roof. A belt of 1, as on the
    // buggy, keeps the sides upright and leaves the roof width without effect.
    p.belt = belt;
    p.roofWidth = roof;
    // Each screen covers the open span between its two values, so equal values mean no screen: the
    // buggy's four zeros remove both, and the box truck's 0.15 twice removes the rear window.
    p.cowl = glass[0];
    p.roofFront = glass[1];
    p.roofRear = glass[2];
    p.rearBase = glass[3];
    p.sideFront = side[0];
    p.sideRear = side[1];
    // Both centres count as soon as the half width is above zero, so a 0 there is a real pillar at
    // mid-length. The hatch gets pillars at -0.128 to -0.092 and at -0.018 to 0.018.
    p.pillars[0] = pillars[0];
    p.pillars[1] = pillars[1];
    p.pillarHalf = pillars[2];
    // A zero radius stands for a body without wells. The flag must follow it, since the well and
    // fender heights divide by archRz and are skipped only when this is false.
    p.arches = well.rz > 0.0f;
    p.archZ = well.z;
    p.archY = well.y;
    p.archRz = well.rz;
    p.archRy = well.ry;
    // Needed even without wells: every cross-section places a floor point and its fender edge from
    // wellX, which is why the buggy still passes 0.36.
    p.wellX = well.x;
    // Only the right-hand lamp is given. AddLamps mirrors it and caps x1 at 0.42 to stay clear of
    // the rounded corners, so the sport's 0.43 is cut back.
    p.head = head;
    p.tail = tail;
    // Half the width, so 0.1 paints a fifth of the body. Zero, as on the box truck, yields an
    // empty stripe mesh.
    p.stripeHalf = stripe;
    return p;
}

std::array<CarBodyProfile, kCarBodyStyles> BuildProfiles() {
    // Entries are placed by enum value, so the order of the blocks is free. A style left out would
    // keep the default numbers but an empty top line, which TopAt cannot read.
    std::array<CarBodyProfile, kCarBodyStyles> p;
    // A short two-box body: steep windscreen, long roof, upright hatch.
    p[static_cast<int>(CarBodyStyle::Hatch)] =
        Make({{0.5f, 0.4f},
              {0.49f, 0.47f},
              {0.46f, 0.51f},
              {0.21f, 0.56f},
              {0.03f, 0.95f},
              {-0.01f, 0.99f},
              {-0.05f, 1.0f},
              {-0.33f, 0.985f},
              {-0.37f, 0.96f},
              {-0.47f, 0.66f},
              {-0.495f, 0.58f},
              {-0.5f, 0.52f}},
             0.54f, 0.86f, {0.2f, 0.02f, -0.36f, -0.46f}, {0.17f, -0.34f}, {-0.11f, 0, 0.018f},
             {0.32f, 0.105f, 0.101f, 0.344f, 0.37f}, {0.25f, 0.41f, 0.27f, 0.35f},
             {0.27f, 0.41f, 0.38f, 0.46f}, 0.1f);
    // Three boxes: bonnet, cabin and a separate boot.
    p[static_cast<int>(CarBodyStyle::Sedan)] =
        Make({{0.5f, 0.38f},
              {0.49f, 0.46f},
              {0.45f, 0.51f},
              {0.18f, 0.55f},
              {0.02f, 0.95f},
              {-0.02f, 1.0f},
              {-0.2f, 1.0f},
              {-0.24f, 0.97f},
              {-0.36f, 0.61f},
              {-0.47f, 0.585f},
              {-0.495f, 0.55f},
              {-0.5f, 0.48f}},
             0.55f, 0.84f, {0.17f, 0.0f, -0.23f, -0.35f}, {0.15f, -0.28f}, {-0.08f, 0, 0.016f},
             {0.31f, 0.142f, 0.085f, 0.368f, 0.375f}, {0.24f, 0.41f, 0.25f, 0.33f},
             {0.25f, 0.41f, 0.36f, 0.44f}, 0.09f);
    // A fastback: the roof runs down to a short deck.
    p[static_cast<int>(CarBodyStyle::Coupe)] =
        Make({{0.5f, 0.36f},
              {0.49f, 0.45f},
              {0.45f, 0.5f},
              {0.15f, 0.57f},
              {-0.02f, 0.95f},
              {-0.06f, 1.0f},
              {-0.16f, 0.99f},
              {-0.36f, 0.66f},
              {-0.47f, 0.625f},
              {-0.495f, 0.58f},
              {-0.5f, 0.5f}},
             0.56f, 0.8f, {0.14f, -0.04f, -0.17f, -0.34f}, {0.12f, -0.25f}, {0, 0, 0},
             {0.3f, 0.183f, 0.092f, 0.414f, 0.363f}, {0.24f, 0.42f, 0.23f, 0.31f},
             {0.24f, 0.42f, 0.38f, 0.46f}, 0.09f);
    // An open tub: no glass, the wheels stand out on arms.
    p[static_cast<int>(CarBodyStyle::Buggy)] =
        Make({{0.5f, 0.45f},
              {0.47f, 0.6f},
              {0.4f, 0.72f},
              {0.25f, 0.85f},
              {0.1f, 1.0f},
              {-0.25f, 1.0f},
              {-0.4f, 0.9f},
              {-0.5f, 0.75f}},
             1.0f, 1.0f, {0, 0, 0, 0}, {0, 0}, {0, 0, 0}, {0, 0, 0, 0, 0.36f},
             {0.22f, 0.36f, 0.22f, 0.36f}, {0.24f, 0.38f, 0.45f, 0.62f}, 0.08f);
    // A cab and an open-topped bed behind it, up to its rails.
    p[static_cast<int>(CarBodyStyle::Pickup)] =
        Make({{0.5f, 0.42f},
              {0.49f, 0.5f},
              {0.46f, 0.54f},
              {0.3f, 0.57f},
              {0.24f, 0.95f},
              {0.21f, 1.0f},
              {0.0f, 1.0f},
              {-0.03f, 0.98f},
              {-0.045f, 0.8f},
              {-0.49f, 0.8f},
              {-0.5f, 0.74f}},
             0.56f, 0.9f, {0.29f, 0.22f, -0.03f, -0.045f}, {0.27f, -0.025f}, {0, 0, 0},
             {0.31f, 0.064f, 0.09f, 0.352f, 0.35f}, {0.28f, 0.42f, 0.3f, 0.4f},
             {0.33f, 0.44f, 0.52f, 0.66f}, 0.1f);
    // A tall wagon: long flat roof, near-upright tailgate.
    p[static_cast<int>(CarBodyStyle::Suv)] =
        Make({{0.5f, 0.43f},
              {0.49f, 0.51f},
              {0.46f, 0.55f},
              {0.28f, 0.6f},
              {0.14f, 0.96f},
              {0.11f, 1.0f},
              {-0.44f, 1.0f},
              {-0.47f, 0.97f},
              {-0.49f, 0.62f},
              {-0.5f, 0.55f}},
             0.58f, 0.92f, {0.27f, 0.12f, -0.45f, -0.49f}, {0.24f, -0.455f}, {0.0f, -0.27f, 0.018f},
             {0.31f, 0.062f, 0.096f, 0.338f, 0.353f}, {0.27f, 0.42f, 0.3f, 0.39f},
             {0.32f, 0.43f, 0.38f, 0.52f}, 0.1f);
    // A big off-roader: tall cab, short bed, huge wells.
    p[static_cast<int>(CarBodyStyle::Truck)] =
        Make({{0.5f, 0.45f},
              {0.49f, 0.53f},
              {0.46f, 0.56f},
              {0.2f, 0.58f},
              {0.12f, 0.96f},
              {0.1f, 1.0f},
              {-0.22f, 1.0f},
              {-0.25f, 0.97f},
              {-0.265f, 0.78f},
              {-0.49f, 0.78f},
              {-0.5f, 0.72f}},
             0.56f, 0.9f, {0.19f, 0.11f, -0.245f, -0.265f}, {0.14f, -0.235f}, {-0.05f, 0, 0.018f},
             {0.31f, 0.0f, 0.117f, 0.394f, 0.295f}, {0.27f, 0.42f, 0.3f, 0.4f},
             {0.33f, 0.44f, 0.55f, 0.68f}, 0.1f);
    // A hatch built for stages: lower, wider wells.
    p[static_cast<int>(CarBodyStyle::Rally)] =
        Make({{0.5f, 0.38f},
              {0.49f, 0.46f},
              {0.46f, 0.5f},
              {0.17f, 0.55f},
              {0.0f, 0.95f},
              {-0.04f, 1.0f},
              {-0.3f, 0.99f},
              {-0.34f, 0.96f},
              {-0.45f, 0.64f},
              {-0.49f, 0.58f},
              {-0.5f, 0.5f}},
             0.55f, 0.85f, {0.16f, -0.01f, -0.33f, -0.44f}, {0.13f, -0.31f}, {-0.1f, 0, 0.018f},
             {0.315f, 0.118f, 0.095f, 0.382f, 0.363f}, {0.23f, 0.41f, 0.25f, 0.33f},
             {0.26f, 0.42f, 0.36f, 0.44f}, 0.09f);
    // A wedge: low nose, raked screen, fastback.
    p[static_cast<int>(CarBodyStyle::Sport)] =
        Make({{0.5f, 0.3f},
              {0.49f, 0.38f},
              {0.45f, 0.45f},
              {0.14f, 0.56f},
              {-0.03f, 0.95f},
              {-0.07f, 1.0f},
              {-0.17f, 0.99f},
              {-0.38f, 0.66f},
              {-0.47f, 0.62f},
              {-0.495f, 0.58f},
              {-0.5f, 0.5f}},
             0.54f, 0.78f, {0.13f, -0.05f, -0.18f, -0.36f}, {0.1f, -0.24f}, {0, 0, 0},
             {0.3f, 0.254f, 0.092f, 0.473f, 0.355f}, {0.2f, 0.43f, 0.19f, 0.25f},
             {0.2f, 0.43f, 0.4f, 0.47f}, 0.09f);
    // A long bonnet and the cabin set back.
    p[static_cast<int>(CarBodyStyle::Gt)] =
        Make({{0.5f, 0.3f},
              {0.49f, 0.39f},
              {0.45f, 0.46f},
              {0.1f, 0.56f},
              {-0.06f, 0.95f},
              {-0.1f, 1.0f},
              {-0.2f, 0.99f},
              {-0.4f, 0.68f},
              {-0.47f, 0.64f},
              {-0.495f, 0.6f},
              {-0.5f, 0.52f}},
             0.535f, 0.78f, {0.09f, -0.08f, -0.21f, -0.38f}, {0.07f, -0.26f}, {0, 0, 0},
             {0.3f, 0.279f, 0.089f, 0.488f, 0.35f}, {0.2f, 0.43f, 0.19f, 0.25f},
             {0.2f, 0.43f, 0.42f, 0.5f}, 0.08f);
    // Cab forward and flat to the ground.
    p[static_cast<int>(CarBodyStyle::Hyper)] =
        Make({{0.5f, 0.26f},
              {0.49f, 0.34f},
              {0.44f, 0.42f},
              {0.15f, 0.53f},
              {-0.01f, 0.95f},
              {-0.04f, 1.0f},
              {-0.14f, 0.98f},
              {-0.38f, 0.62f},
              {-0.48f, 0.6f},
              {-0.5f, 0.54f}},
             0.525f, 0.76f, {0.15f, -0.02f, -0.15f, -0.3f}, {0.13f, -0.2f}, {0, 0, 0},
             {0.295f, 0.319f, 0.089f, 0.531f, 0.349f}, {0.18f, 0.43f, 0.16f, 0.22f},
             {0.18f, 0.43f, 0.42f, 0.48f}, 0.07f);
    // The traffic truck's chassis: a tall cab at the front, the load deck behind it.
    p[static_cast<int>(CarBodyStyle::BoxTruck)] =
        Make({{0.5f, 0.5f},
              {0.495f, 0.55f},
              {0.48f, 0.58f},
              {0.44f, 0.6f},
              {0.41f, 0.95f},
              {0.4f, 1.0f},
              {0.16f, 1.0f},
              {0.15f, 0.97f},
              {0.145f, 0.42f},
              {-0.49f, 0.42f},
              {-0.5f, 0.38f}},
             0.58f, 0.94f, {0.435f, 0.405f, 0.15f, 0.15f}, {0.39f, 0.2f}, {0, 0, 0},
             {0.31f, 0.0f, 0.075f, 0.28f, 0.32f}, {0.3f, 0.44f, 0.36f, 0.44f},
             {0.33f, 0.45f, 0.2f, 0.32f}, 0.0f);
    return p;
}

}  // namespace

// The reference stays valid until the program ends, so callers may hold it while they build a
// mesh. `style` must be a named enumerator, as it is used directly as the index.
const CarBodyProfile& BodyProfile(CarBodyStyle style) {
    // The language guarantees that a local static is initialised once even if threads arrive
    // together, and the table is const from then on.
    static const std::array<CarBodyProfile, kCarBodyStyles> profiles = BuildProfiles();
    return profiles[static_cast<std::size_t>(style)];
}

}  // namespace dustrun
