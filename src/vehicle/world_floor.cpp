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
    return terrain->transform().position().y + lowest - kFloorBelowTerrain;
}

}  // namespace dustrun
