#pragma once
// Whether a mesh encloses its volume: every edge, matched by position, is crossed once each way
// by the triangles on its two sides. A closed mesh seen from the sun can be drawn by its far
// faces alone, which keeps its lit faces from shadowing themselves.
#include "platform/geometry/primitive_shapes.h"

namespace dustrun {

bool IsClosedMesh(const MeshData& mesh);

// `a` and `b` as one mesh (b's indices moved past a's vertices).
MeshData JoinMeshes(const MeshData& a, const MeshData& b);

}  // namespace dustrun
