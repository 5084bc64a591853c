#pragma once
// The vertex grid of a Terrain in its object's space, split into triangles along the same
// diagonals the physics collides with.
#include "desktop/primitive_geometry.h"

namespace dustrun {

class Terrain;

MeshData BuildTerrainMesh(const Terrain& terrain);

}  // namespace dustrun
