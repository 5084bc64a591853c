#pragma once
// The built-in primitive meshes as MeshRenderer names them, at the levels of detail the renderer
// draws. Built on the CPU; GpuMesh uploads it.
#include "platform/geometry/primitive_shapes.h"
#include "platform/render/mesh_renderer.h"

namespace dustrun {

// Round shapes come in levels of detail, 0 finest, for drawing small on screen: kPrimitiveSlices
// segments around their axis (multiples of four, so the documented size holds at every level).
inline constexpr int kPrimitiveDetailLevels = 3;
inline constexpr int kPrimitiveSlices[kPrimitiveDetailLevels] = {32, 12, 8};

// `body` picks the body the car meshes are parts of; the other meshes ignore it.
MeshData BuildPrimitive(PrimitiveMesh mesh, int detail = 0,
                        CarBodyStyle body = CarBodyStyle::Hatch);

// Where a mesh is kept among the meshes the renderer builds: one slot per primitive, and one per
// car part of each body.
inline constexpr int kCarPartMeshes = 5;  // CarBody .. CarStripe
inline constexpr int kMeshSlots =
    kPrimitiveMeshes - kCarPartMeshes + kCarPartMeshes * kCarBodyStyles;
int MeshSlot(PrimitiveMesh mesh, CarBodyStyle body);

}  // namespace dustrun
