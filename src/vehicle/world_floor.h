#pragma once
// The floor of the world: a car that leaves the terrain (over its edge, through a gap) would
// fall forever; below this height it is put back instead, the player's car on its last
// checkpoint as in water, an opponent where its supervisor puts back a stuck car.
#include "platform/core/math.h"

namespace dustrun {

class Scene;
class Terrain;

inline constexpr float kFloorBelowTerrain = 30.0f;      // m under the terrain's lowest point
inline constexpr float kFloorWithoutTerrain = -100.0f;  // world height, m, in a scene with none

// World height of the floor, m. Read once when a car starts: the terrain is fixed by then.
float WorldFloor(const Scene& scene);

// A car whose body starts partly inside a steep bank (a teleport, a tunnelling knock) drops
// through the heightfield, which holds nothing back from below; this deep under the ground
// below it, it has fallen through. A car on a slope sits a little under the surface below its
// middle, so the depth is well over its height.
inline constexpr float kThroughGround = 3.0f;  // m

// True when `p` (world) lies over the terrain and more than kThroughGround under its surface;
// beyond its edges the world floor takes over.
bool ThroughGround(const Terrain& terrain, const Vec3& p);

}  // namespace dustrun
