#include "platform/physics/collision_primitives.h"

#include <glm/geometric.hpp>

#include "platform/geometry/primitive_shapes.h"

namespace dustrun {

namespace {

constexpr int kSlices = 16;             // around a round primitive
constexpr float kWeldDistance = 1e-5f;  // m: drawn vertices this close are one collision vertex

// The drawn mesh's corners without their per-face and seam copies: a collider wants one vertex
// per point of the surface.
void Weld(const MeshData& shape, CollisionMesh& out) {
    std::vector<int> index(shape.vertices.size());
    for (std::size_t i = 0; i < shape.vertices.size(); ++i) {
        const Vec3& p = shape.vertices[i].position;
        int found = -1;
        for (std::size_t j = 0; j < out.vertices.size() && found < 0; ++j)
            if (glm::distance(out.vertices[j], p) < kWeldDistance) found = static_cast<int>(j);
        if (found < 0) {
            found = static_cast<int>(out.vertices.size());
            out.vertices.push_back(p);
        }
        index[i] = found;
    }
    for (std::uint32_t i : shape.indices) out.triangles.push_back(index[i]);
}

}  // namespace

bool MakeCollisionPrimitive(std::string_view name, CollisionMesh& out) {
    out = {};
    if (name == "box" || name == "cube") {
        Weld(BoxShape(), out);
    } else if (name == "cylinder") {
        Weld(CylinderShape(kSlices), out);
    } else if (name == "sphere") {
        Weld(SphereShape(kSlices), out);
    } else if (name == "capsule") {
        Weld(CapsuleShape(kSlices), out);
    } else if (name == "plane") {
        out.vertices = {Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f),
                        Vec3(-0.5f, 0, 0.5f)};
        out.triangles = {0, 2, 1, 0, 3, 2};
    } else if (name == "quad") {
        out.vertices = {Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0),
                        Vec3(-0.5f, 0.5f, 0)};
        out.triangles = {0, 2, 1, 0, 3, 2};
    } else {
        return false;
    }
    return true;
}

}  // namespace dustrun
