/*
 * Turns a heightfield into one full-resolution mesh: a vertex per sample, laid out row by row
 * along z, then two triangles per cell that index into those rows.
 */
#include "desktop/terrain_geometry.h"

#include <algorithm>

#include "platform/render/terrain.h"

namespace dustrun {

MeshData BuildTerrainMesh(const Terrain& terrain) {
    MeshData m;
    const std::vector<float>& h = terrain.heights();
    const int n = terrain.samplesPerSide();
    // An empty mesh comes back for fewer than two samples a side or a height array shorter than n
    // * n, so the unchecked look-ups below stay inside it.
    if (n < 2 || h.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) return m;
    const float dx = terrain.cellSizeX(), dz = terrain.cellSizeZ();
    // Neighbours beyond the border clamp to the edge sample, and the slope divisors shrink to
    // match: at ix = 0 the height difference spans one dx, inside the grid two.
    auto at = [&](int ix, int iz) {
        ix = std::clamp(ix, 0, n - 1);
        iz = std::clamp(iz, 0, n - 1);
        return h[static_cast<std::size_t>(iz) * static_cast<std::size_t>(n) +
                 static_cast<std::size_t>(ix)];
    };
    m.vertices.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            // Central differences: smooth shading across the cells (one-sided at the edges).
            float slopeX = (at(ix + 1, iz) - at(ix - 1, iz)) /
                           (dx * static_cast<float>(std::min(ix + 1, n - 1) - std::max(ix - 1, 0)));
            float slopeZ = (at(ix, iz + 1) - at(ix, iz - 1)) /
                           (dz * static_cast<float>(std::min(iz + 1, n - 1) - std::max(iz - 1, 0)));
            m.vertices.push_back(
                {{static_cast<float>(ix) * dx, at(ix, iz), static_cast<float>(iz) * dz},
                 glm::normalize(Vec3(-slopeX, 1.0f, -slopeZ))});
        }
    m.indices.reserve(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(n - 1) * 6);
    for (int iz = 0; iz + 1 < n; ++iz)
        for (int ix = 0; ix + 1 < n; ++ix) {
            // Must match the order the vertices were pushed in, x fastest.
            auto index = [n](int x, int z) { return static_cast<std::uint32_t>(z * n + x); };
            std::uint32_t a = index(ix, iz), b = index(ix + 1, iz), c = index(ix, iz + 1),
                          d = index(ix + 1, iz + 1);
            // The diagonal runs from (x, z+1) to (x+1, z).
            m.indices.insert(m.indices.end(), {a, c, b, d, b, c});
        }
    return m;
}

}  // namespace dustrun
