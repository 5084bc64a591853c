/*
 * Cuts a heightfield into chunks, measures how far each coarser sampling strays from the real
 * heights, and meshes a chunk at a chosen level. BuildTerrainChunks runs first; its stored errors
 * feed SelectTerrainLod, whose level goes to BuildTerrainChunkMesh. The measuring and the meshing
 * step through a chunk alike, starting at its first sample and ending on its far edge, so a change
 * to one needs the same in the other.
 */
#include "desktop/terrain_lod.h"

#include <algorithm>
#include <cmath>

#include "platform/render/terrain.h"

namespace dustrun {

// At 1080 pixels and 60 degrees k is about 935, so 0.5 m seen from 100 m covers about 4.7 pixels.
// The floor of 1 mm avoids dividing by zero.
float ScreenSpaceError(float error, float distance, float viewportHeight, float fovYDegrees) {
    float k = viewportHeight / (2.0f * std::tan(glm::radians(fovYDegrees) * 0.5f));
    return error * k / std::max(distance, 1e-3f);
}

int SelectTerrainLod(const std::vector<float>& errors, float distance, float viewportHeight,
                     float fovYDegrees, float pixelError) {
    int best = 0;
    if (distance <= 0.0f) return 0;
    // Stops at the first level over the limit without looking at later ones. With errors 0, 0.1,
    // 0.5 and 2 m at 100 m, a k of about 935 and a limit of 5 pixels, level 2 (4.7) passes and
    // level 3 (18.7) ends the search. An empty list gives level 0.
    for (int k = 1; k < static_cast<int>(errors.size()); ++k) {
        if (ScreenSpaceError(errors[static_cast<std::size_t>(k)], distance, viewportHeight,
                             fovYDegrees) > pixelError)
            break;
        best = k;
    }
    return best;
}

namespace {

float HeightAt(const std::vector<float>& h, int n, int ix, int iz) {
    ix = std::clamp(ix, 0, n - 1);
    iz = std::clamp(iz, 0, n - 1);
    return h[static_cast<std::size_t>(iz) * static_cast<std::size_t>(n) +
             static_cast<std::size_t>(ix)];
}

// Height of the coarse grid of step s at a fine sample, by bilinear interpolation inside the
// coarse cell (close enough to the two triangles for an error bound).
float CoarseHeight(const std::vector<float>& h, int n, int x0, int z0, int x1, int z1, int s,
                   int ix, int iz) {
    // The last coarse cell may be narrower than s: with x0 = 0, x1 = 30 and s = 8, sample 27 lies
    // halfway between 24 and 30. A sample on x1 itself can start a cell of no width, where the
    // fraction is 0.
    int cx = x0 + ((ix - x0) / s) * s, cz = z0 + ((iz - z0) / s) * s;
    int nx = std::min(cx + s, x1), nz = std::min(cz + s, z1);
    float fx = nx > cx ? static_cast<float>(ix - cx) / static_cast<float>(nx - cx) : 0.0f;
    float fz = nz > cz ? static_cast<float>(iz - cz) / static_cast<float>(nz - cz) : 0.0f;
    float a = HeightAt(h, n, cx, cz), b = HeightAt(h, n, nx, cz);
    float c = HeightAt(h, n, cx, nz), d = HeightAt(h, n, nx, nz);
    return (a * (1 - fx) + b * fx) * (1 - fz) + (c * (1 - fx) + d * fx) * fz;
}

}  // namespace

std::vector<TerrainChunk> BuildTerrainChunks(const Terrain& terrain, int cells, int levels) {
    std::vector<TerrainChunk> chunks;
    const std::vector<float>& h = terrain.heights();
    const int n = terrain.samplesPerSide();
    if (n < 2) return chunks;
    cells = std::max(cells, 1);
    const float dx = terrain.cellSizeX(), dz = terrain.cellSizeZ();
    for (int z0 = 0; z0 < n - 1; z0 += cells)
        for (int x0 = 0; x0 < n - 1; x0 += cells) {
            TerrainChunk c;
            c.x0 = x0;
            c.z0 = z0;
            c.cells = cells;
            // Both ends are inclusive, so neighbouring chunks share their border samples and meet
            // without a gap.
            int x1 = std::min(x0 + cells, n - 1), z1 = std::min(z0 + cells, n - 1);
            float lo = 1e30f, hi = -1e30f;
            for (int iz = z0; iz <= z1; ++iz)
                for (int ix = x0; ix <= x1; ++ix) {
                    float y = HeightAt(h, n, ix, iz);
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
            c.boundsMin = Vec3(static_cast<float>(x0) * dx, lo, static_cast<float>(z0) * dz);
            c.boundsMax = Vec3(static_cast<float>(x1) * dx, hi, static_cast<float>(z1) * dz);
            float previous = 0.0f;
            for (int k = 0; k < levels; ++k) {
                int s = 1 << k;
                float e = 0.0f;
                // Level 0 uses every sample, so its error is 0 without measuring.
                if (k > 0)
                    for (int iz = z0; iz <= z1; ++iz)
                        for (int ix = x0; ix <= x1; ++ix)
                            e = std::max(e,
                                         std::fabs(HeightAt(h, n, ix, iz) -
                                                   CoarseHeight(h, n, x0, z0, x1, z1, s, ix, iz)));
                // The running maximum keeps the list non-decreasing for SelectTerrainLod: measured
                // errors 0, 0.3, 0.2 are stored as 0, 0.3, 0.3.
                previous = std::max(previous, e);
                c.lodErrors.push_back(previous);
            }
            chunks.push_back(std::move(c));
        }
    return chunks;
}

MeshData BuildTerrainChunkMesh(const Terrain& terrain, const TerrainChunk& chunk, int level,
                               float skirt) {
    MeshData m;
    const std::vector<float>& h = terrain.heights();
    const int n = terrain.samplesPerSide();
    const float dx = terrain.cellSizeX(), dz = terrain.cellSizeZ();
    const int s = 1 << std::max(level, 0);
    int x1 = std::min(chunk.x0 + chunk.cells, n - 1), z1 = std::min(chunk.z0 + chunk.cells, n - 1);
    // Sample columns and rows of this level, always including the chunk's far edges.
    std::vector<int> xs, zs;
    // With x0 = 32, x1 = 61 and s = 8 the columns are 32, 40, 48, 56 and 61; a step wider than the
    // chunk leaves just its two edges.
    for (int x = chunk.x0; x < x1; x += s) xs.push_back(x);
    xs.push_back(x1);
    for (int z = chunk.z0; z < z1; z += s) zs.push_back(z);
    zs.push_back(z1);
    // Normals come from the full-resolution neighbours, even across the chunk's border, so a
    // vertex shared by two chunks is lit the same whatever their levels.
    auto normalAt = [&](int ix, int iz) {
        float sx = (HeightAt(h, n, ix + 1, iz) - HeightAt(h, n, ix - 1, iz)) /
                   (dx * static_cast<float>(std::min(ix + 1, n - 1) - std::max(ix - 1, 0)));
        float sz = (HeightAt(h, n, ix, iz + 1) - HeightAt(h, n, ix, iz - 1)) /
                   (dz * static_cast<float>(std::min(iz + 1, n - 1) - std::max(iz - 1, 0)));
        return glm::normalize(Vec3(-sx, 1.0f, -sz));
    };
    const int w = static_cast<int>(xs.size()), d = static_cast<int>(zs.size());
    for (int j = 0; j < d; ++j)
        for (int i = 0; i < w; ++i)
            m.vertices.push_back(
                {{static_cast<float>(xs[static_cast<std::size_t>(i)]) * dx,
                  HeightAt(h, n, xs[static_cast<std::size_t>(i)], zs[static_cast<std::size_t>(j)]),
                  static_cast<float>(zs[static_cast<std::size_t>(j)]) * dz},
                 normalAt(xs[static_cast<std::size_t>(i)], zs[static_cast<std::size_t>(j)])});
    auto index = [w](int i, int j) { return static_cast<std::uint32_t>(j * w + i); };
    for (int j = 0; j + 1 < d; ++j)
        for (int i = 0; i + 1 < w; ++i) {
            std::uint32_t a = index(i, j), b = index(i + 1, j), c = index(i, j + 1),
                          e = index(i + 1, j + 1);
            // The diagonal runs from (x, z+1) to (x+1, z), as the collision field's does.
            m.indices.insert(m.indices.end(), {a, c, b, e, b, c});
        }
    // Skirts: each edge vertex gets a copy hanging below it, joined into a strip.
    auto skirtEdge = [&](const std::vector<std::uint32_t>& edge) {
        // Taken before the copies are appended: the copy of edge[k] lands at base + k, which the
        // strip below relies on.
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (std::uint32_t v : edge) {
            // Copied by value, as push_back may move the array. The normal is kept, so the skirt
            // is shaded like the edge above it.
            MeshVertex low = m.vertices[v];
            low.position.y -= skirt;
            m.vertices.push_back(low);
        }
        for (std::size_t k = 0; k + 1 < edge.size(); ++k) {
            std::uint32_t top0 = edge[k], top1 = edge[k + 1];
            std::uint32_t low0 = base + static_cast<std::uint32_t>(k), low1 = low0 + 1;
            // Both windings: a skirt is seen from either side.
            m.indices.insert(m.indices.end(), {top0, low0, top1, top1, low0, low1});
            m.indices.insert(m.indices.end(), {top0, top1, low0, top1, low1, low0});
        }
    };
    std::vector<std::uint32_t> south, north, west, east;
    for (int i = 0; i < w; ++i) {
        south.push_back(index(i, 0));
        north.push_back(index(i, d - 1));
    }
    // A corner lies on two edges and gets a lowered copy from each.
    for (int j = 0; j < d; ++j) {
        west.push_back(index(0, j));
        east.push_back(index(w - 1, j));
    }
    skirtEdge(south);
    skirtEdge(north);
    skirtEdge(west);
    skirtEdge(east);
    return m;
}

}  // namespace dustrun
