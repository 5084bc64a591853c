#include "desktop/terrain_geometry.h"

#include <gtest/gtest.h>

#include "platform/render/terrain.h"

namespace dustrun {
namespace {

TEST(TerrainGeometry, GridFollowsTheHeightsAndTheColliderTriangles) {
    Terrain t;  // 20 m x 10 m, 3 x 3 samples, a bump in the middle
    t.sizeX = 20.0f;
    t.sizeZ = 10.0f;
    t.heightData = {0, 1, 0, 2, 3, 1, 0, 1, 0};
    MeshData m = BuildTerrainMesh(t);
    ASSERT_EQ(m.vertices.size(), 9u);
    ASSERT_EQ(m.indices.size(), 4u * 6u);
    EXPECT_EQ(m.vertices[5].position, Vec3(20, 1, 5));  // x fastest, rows along +z
    EXPECT_EQ(m.vertices[7].position, Vec3(10, 1, 10));

    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3& a = m.vertices[m.indices[i]].position;
        const Vec3& b = m.vertices[m.indices[i + 1]].position;
        const Vec3& c = m.vertices[m.indices[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3 << " faces down";
        // Each triangle is flat: at its middle it must meet the surface the physics uses.
        Vec3 middle = (a + b + c) / 3.0f;
        EXPECT_NEAR(middle.y, t.LocalHeight(middle.x, middle.z), 1e-4f) << "triangle " << i / 3;
    }
}

TEST(TerrainGeometry, NormalsLeanAwayFromTheSlope) {
    Terrain t;
    t.sizeX = 20.0f;
    t.sizeZ = 20.0f;
    t.heightData = {0, 1, 2, 0, 1, 2, 0, 1, 2};  // rises 1 m per 10 m along +x
    for (const MeshVertex& v : BuildTerrainMesh(t).vertices) {
        EXPECT_NEAR(v.normal.x, -0.0995f, 1e-3f);
        EXPECT_NEAR(v.normal.y, 0.995f, 1e-3f);
        EXPECT_NEAR(v.normal.z, 0.0f, 1e-6f);
    }
}

}  // namespace
}  // namespace dustrun
