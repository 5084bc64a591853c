#include "desktop/primitive_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace dustrun {
namespace {

struct Shape {
    PrimitiveMesh mesh;
    const char* name;
    Vec3 extent;  // full size along x, y, z, m
};

const Shape kShapes[] = {
    {PrimitiveMesh::Box, "box", {1, 1, 1}},
    {PrimitiveMesh::Sphere, "sphere", {1, 1, 1}},
    {PrimitiveMesh::Cylinder, "cylinder", {1, 1, 1}},
    {PrimitiveMesh::Capsule, "capsule", {1, 2, 1}},
    {PrimitiveMesh::Plane, "plane", {1, 0, 1}},
};

TEST(PrimitiveGeometry, ClosedShapesFaceOutwardAtTheDocumentedSize) {
    for (int detail = 0; detail < kPrimitiveDetailLevels; ++detail)
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(shape.name) + " at detail " + std::to_string(detail));
            MeshData m = BuildPrimitive(shape.mesh, detail);
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);

            Vec3 lo(1e9f), hi(-1e9f);
            for (const MeshVertex& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            }
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(hi[axis] - lo[axis], shape.extent[axis], 1e-4f);
            EXPECT_NEAR(glm::length(lo + hi), 0.0f, 1e-4f) << "centred";

            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size());
                const MeshVertex& a = m.vertices[m.indices[i]];
                const MeshVertex& b = m.vertices[m.indices[i + 1]];
                const MeshVertex& c = m.vertices[m.indices[i + 2]];
                Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << i / 3 << " has no area";
                // Convex and centred: out is away from the middle (the plane's out is +y).
                Vec3 centre = (a.position + b.position + c.position) / 3.0f;
                Vec3 out = shape.mesh == PrimitiveMesh::Plane ? Vec3(0, 1, 0) : centre;
                EXPECT_GT(glm::dot(face, out), 0.0f) << "triangle " << i / 3 << " faces inward";
                EXPECT_GT(glm::dot(a.normal + b.normal + c.normal, face), 0.0f)
                    << "normals disagree with winding";
            }
        }
}

}  // namespace
}  // namespace dustrun
