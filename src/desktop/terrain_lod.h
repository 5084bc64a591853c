#pragma once
// Level of detail for terrain chunks, chosen by screen-space error: a chunk drawn with every
// 2^k-th sample is off from the full heightfield by at most error[k] metres; seen from d metres
// through a view of vertical field of view fov on a viewport h pixels tall, that error covers
// error[k] * h / (2 tan(fov / 2) d) pixels. The coarsest level within the allowed pixel error is
// drawn ("heightmap pixel error": more allowed error, coarser distant terrain).
#include <vector>

#include "desktop/primitive_geometry.h"

namespace dustrun {

class Terrain;

// Pixels that a height error of `error` m covers at `distance` m.
float ScreenSpaceError(float error, float distance, float viewportHeight, float fovYDegrees);

// The coarsest level k (0 finest) whose error[k] stays within pixelError at `distance`;
// errors must not decrease with k. A chunk the camera stands in (distance 0) is always finest.
int SelectTerrainLod(const std::vector<float>& errors, float distance, float viewportHeight,
                     float fovYDegrees, float pixelError);

struct TerrainChunk {
    int x0 = 0, z0 = 0;                     // first sample index of the chunk along x and z
    int cells = 32;                         // samples per side minus one, at the finest level
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};  // terrain-local bounding box, m
    std::vector<float> lodErrors;           // m, per level; level k steps 2^k samples
};

// Splits the heightfield into square chunks of `cells` cells (the last ones smaller) and
// measures each level's error.
std::vector<TerrainChunk> BuildTerrainChunks(const Terrain& terrain, int cells, int levels);

// The chunk's mesh at a level, in terrain-local space, with a skirt hanging `skirt` m below its
// edges so neighbours at other levels leave no cracks.
MeshData BuildTerrainChunkMesh(const Terrain& terrain, const TerrainChunk& chunk, int level,
                               float skirt);

}  // namespace dustrun
