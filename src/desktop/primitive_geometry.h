#pragma once
// Vertex data of the built-in primitive meshes, in the sizes MeshRenderer documents. Built on
// the CPU; GpuMeshes uploads it.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace dustrun {

struct MeshVertex {
    Vec3 position;  // m, object space
    Vec3 normal;    // unit, outward
};

// Triangles wound so that cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Round shapes come in levels of detail, 0 finest, for drawing small on screen: kPrimitiveSlices
// segments around their axis (multiples of four, so the documented size holds at every level).
inline constexpr int kPrimitiveDetailLevels = 3;
inline constexpr int kPrimitiveSlices[kPrimitiveDetailLevels] = {32, 12, 8};

MeshData BuildPrimitive(PrimitiveMesh mesh, int detail = 0);

}  // namespace dustrun
