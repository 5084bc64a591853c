#pragma once
// The floor of the world: a car that leaves the terrain (over its edge, through a gap) would
// fall forever; below this height it is put back instead, the player's car on its last
// checkpoint as in water, an opponent where its supervisor puts back a stuck car.
namespace dustrun {

class Scene;

inline constexpr float kFloorBelowTerrain = 30.0f;      // m under the terrain's lowest point
inline constexpr float kFloorWithoutTerrain = -100.0f;  // world height, m, in a scene with none

// World height of the floor, m. Read once when a car starts: the terrain is fixed by then.
float WorldFloor(const Scene& scene);

}  // namespace dustrun
