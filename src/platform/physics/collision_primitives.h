#pragma once
// The built-in meshes a MeshCollider may name, from the same shapes the renderer draws: box 1 m
// cube, sphere 1 m across, cylinder 1 m across and 1 m tall along y, capsule 1 m across and 2 m
// tall along y, plane 1 m square in x-z facing up, quad 1 m square in x-y facing -z.
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace dustrun {

struct CollisionMesh {
    std::vector<Vec3> vertices;  // m
    std::vector<int> triangles;  // three indices each
};

// False for an unknown name.
bool MakeCollisionPrimitive(std::string_view name, CollisionMesh& out);

}  // namespace dustrun
