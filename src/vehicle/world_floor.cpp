/*
 * Works out from the terrain's heights when a car has dropped out of the world, either below
 * everything or through the ground at one spot.
 */
#include "vehicle/world_floor.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/render/terrain.h"

namespace dustrun {

float WorldFloor(const Scene& scene) {
    const Terrain* terrain = scene.FindFirst<Terrain>();
    if (!terrain || terrain->heights().empty()) return kFloorWithoutTerrain;
    const std::vector<float>& h = terrain->heights();
    const float lowest = *std::min_element(h.begin(), h.end());
    // With the terrain at y = 5 and a lowest height of -2, the floor is 5 - 2 - 30 = -27.
    return terrain->transform().position().y + lowest - kFloorBelowTerrain;
}

bool ThroughGround(const Terrain& terrain, const Vec3& p) {
    // The edges are tested in the terrain's own space, where it spans 0 to sizeX and 0 to sizeZ,
    // but the depth is compared in world height.
    const Vec3 local = terrain.transform().InverseTransformPoint(p);
    if (local.x < 0.0f || local.z < 0.0f || local.x > terrain.sizeX || local.z > terrain.sizeZ)
        return false;
    return p.y < terrain.SampleHeight(p) - kThroughGround;
}

}  // namespace dustrun
