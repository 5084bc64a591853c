/*
 * Checks the drawn primitive meshes from BuildPrimitive for size, centring, unit normals and
 * outward winding at each detail level, then holds the collision shapes from
 * MakeCollisionPrimitive against them. Both tests walk kShapes, which pairs a mesh with its
 * collider name and its expected size. SignedVolume measures drawn and collision meshes by the
 * same sum, so the two volumes can be compared directly.
 */
#include "desktop/primitive_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/physics/collision_primitives.h"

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
            // Coarse levels must reach the full size too: a ring of six slices with a corner on x
            // would span 1 m along x but only 0.866 m along z.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(hi[axis] - lo[axis], shape.extent[axis], 1e-4f);
            EXPECT_NEAR(glm::length(lo + hi), 0.0f, 1e-4f) << "centred";

            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size());
                const MeshVertex& a = m.vertices[m.indices[i]];
                const MeshVertex& b = m.vertices[m.indices[i + 1]];
                const MeshVertex& c = m.vertices[m.indices[i + 2]];
                // Its length is twice the triangle's area and its direction follows the winding,
                // so one product serves the area and facing checks.
                Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << i / 3 << " has no area";
                // Convex and centred: out is away from the middle (the plane's out is +y).
                Vec3 centre = (a.position + b.position + c.position) / 3.0f;
                // The plane's triangles lie in y = 0 with their centres, so a dot with the centre
                // would be 0 whichever way they face.
                Vec3 out = shape.mesh == PrimitiveMesh::Plane ? Vec3(0, 1, 0) : centre;
                EXPECT_GT(glm::dot(face, out), 0.0f) << "triangle " << i / 3 << " faces inward";
                EXPECT_GT(glm::dot(a.normal + b.normal + c.normal, face), 0.0f)
                    << "normals disagree with winding";
            }
        }
}

// Enclosed volume, m^3: positive when the triangles face out.
float SignedVolume(const std::vector<Vec3>& points, const std::vector<int>& triangles) {
    float sum = 0.0f;
    // Each triangle and the origin span a tetrahedron of signed volume a . (b x c) / 6, and over a
    // closed mesh the parts outside cancel. A unit cube centred on the origin has 12 triangles of
    // 0.5 each, so 6 / 6 = 1.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        sum += glm::dot(points[static_cast<std::size_t>(triangles[i])],
                        glm::cross(points[static_cast<std::size_t>(triangles[i + 1])],
                                   points[static_cast<std::size_t>(triangles[i + 2])]));
    return sum / 6.0f;
}

// A MeshCollider naming a primitive collides with what is drawn: its corners are drawn corners,
// it spans the same size and it encloses the drawn volume, facing out.
TEST(PrimitiveGeometry, CollidersMatchTheDrawnShapes) {
    for (const Shape& shape : kShapes) {
        if (shape.mesh == PrimitiveMesh::Plane) continue;  // no volume to compare
        SCOPED_TRACE(shape.name);
        MeshData drawn = BuildPrimitive(shape.mesh, 0);
        CollisionMesh collider;
        ASSERT_TRUE(MakeCollisionPrimitive(shape.name, collider));
        ASSERT_FALSE(collider.triangles.empty());
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : collider.vertices) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            // Looks one way only: a drawn corner with no collider corner near it is allowed, as
            // the collider may have fewer slices.
            float nearest = 1e9f;
            for (const MeshVertex& v : drawn.vertices)
                nearest = std::min(nearest, glm::distance(v.position, p));
            EXPECT_LT(nearest, 1e-5f) << "collider corner " << p.x << " " << p.y << " " << p.z;
        }
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(hi[axis] - lo[axis], shape.extent[axis], 1e-4f);

        std::vector<Vec3> points;
        std::vector<int> triangles;
        for (const MeshVertex& v : drawn.vertices) points.push_back(v.position);
        for (std::uint32_t i : drawn.indices) triangles.push_back(static_cast<int>(i));
        float drawnVolume = SignedVolume(points, triangles);
        // The collider is coarser round its axis (fewer slices), so a little smaller.
        EXPECT_GT(SignedVolume(collider.vertices, collider.triangles), 0.9f * drawnVolume);
        // Corners taken from a convex drawn shape cannot enclose more than it does; the 1.0001
        // leaves room for rounding where the two volumes are equal.
        EXPECT_LE(SignedVolume(collider.vertices, collider.triangles), drawnVolume * 1.0001f);
    }
}

}  // namespace
}  // namespace dustrun
