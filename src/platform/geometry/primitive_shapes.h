#pragma once
// The built-in primitive shapes as triangle meshes, in the sizes MeshRenderer documents: box 1 m
// cube, sphere 1 m across, cylinder and cone 1 m across and 1 m tall along y, capsule 1 m across
// and 2 m tall along y, plane 1 m square in x-z facing up, and a car's tyre and rim. The
// renderer draws them and MeshColliders collide with them, so what a car hits is what is drawn.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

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

// Round shapes have `slices` segments around their axis (a multiple of four, so the documented
// size holds).
MeshData BoxShape();
MeshData SphereShape(int slices);
MeshData CylinderShape(int slices);
MeshData CapsuleShape(int slices);
MeshData PlaneShape();
MeshData TyreShape(int slices);
MeshData RimShape(int slices);
MeshData ConeShape(int slices);

}  // namespace dustrun
