// Scene meshes grouped for instanced drawing: each batch holds one kind of draw, the instances
// carry their owners' pose and surface, and round shapes coarsen as they shrink on screen.
#include "desktop/object_batches.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "desktop/primitive_geometry.h"

namespace dustrun {
namespace {

TEST(ObjectBatches, GroupByFinishMeshDetailAndWindingNearestFirst) {
    MeshRenderer box, shinyBox, tyre;
    shinyBox.smoothness = 0.8f;
    shinyBox.color = Vec3(0.9f, 0.1f, 0.2f);
    tyre.mesh = PrimitiveMesh::Tyre;
    Mat4 at = glm::translate(Mat4(1.0f), Vec3(1, 2, 3));
    Mat4 mirrored = glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
    std::vector<ObjectDraw> draws = {
        {&box, Mat4(1.0f), 0.0f, 30.0f, 0}, {&shinyBox, at, 0.7f, 5.0f, 0},
        {&tyre, Mat4(1.0f), 0.0f, 9.0f, 1}, {&box, Mat4(1.0f), 0.0f, 10.0f, 0},
        {&box, mirrored, 0.0f, 1.0f, 0},    {&tyre, Mat4(1.0f), 0.0f, 2.0f, 0},
    };
    std::vector<ObjectInstance> instances(1);  // appended to, not cleared
    std::vector<ObjectBatch> batches;
    BuildObjectBatches(draws, instances, batches);

    ASSERT_EQ(instances.size(), 7u);
    int total = 0;
    for (const ObjectBatch& b : batches) {
        total += b.count;
        for (int i = b.first; i < b.first + b.count; ++i) {
            const ObjectDraw& d = draws[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(d.renderer->mesh, b.mesh);
            EXPECT_EQ(d.detail, b.detail);
            EXPECT_EQ(d.renderer->smoothness > 0.0f, b.shiny);
            EXPECT_EQ(glm::determinant(glm::mat3(d.model)) < 0.0f, b.mirrored);
            if (i > b.first) {
                EXPECT_LE(draws[static_cast<std::size_t>(i - 2)].distance, d.distance);
            }
        }
    }
    EXPECT_EQ(total, 6);
    // Matte boxes (two, plus the mirrored one), the tyre at two details, then the shiny box.
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_TRUE(batches.back().shiny);
    EXPECT_EQ(batches.front().first, 1);
    const ObjectInstance& shiny = instances[static_cast<std::size_t>(batches.back().first)];
    EXPECT_EQ(Vec3(shiny.model[3]), Vec3(1, 2, 3));
    EXPECT_EQ(Vec3(shiny.normal[0].w, shiny.normal[1].w, shiny.normal[2].w), shinyBox.color);
    EXPECT_FLOAT_EQ(shiny.surface.x, 0.8f);
    EXPECT_FLOAT_EQ(shiny.surface.z, 0.7f);
}

// The car meshes are one per body: two bodies never share a batch, two cars of one body do.
TEST(ObjectBatches, CarBodiesBatchByTheirBody) {
    MeshRenderer hatch, sport, otherHatch;
    for (MeshRenderer* r : {&hatch, &sport, &otherHatch}) r->mesh = PrimitiveMesh::CarBody;
    sport.body = CarBodyStyle::Sport;
    std::vector<ObjectDraw> draws = {{&hatch, Mat4(1.0f), 0.0f, 3.0f, 0},
                                     {&sport, Mat4(1.0f), 0.0f, 2.0f, 0},
                                     {&otherHatch, Mat4(1.0f), 0.0f, 1.0f, 0}};
    std::vector<ObjectInstance> instances;
    std::vector<ObjectBatch> batches;
    BuildObjectBatches(draws, instances, batches);
    ASSERT_EQ(batches.size(), 2u);
    for (const ObjectBatch& b : batches) {
        EXPECT_EQ(b.count, b.body == CarBodyStyle::Hatch ? 2 : 1);
        for (int i = b.first; i < b.first + b.count; ++i)
            EXPECT_EQ(draws[static_cast<std::size_t>(i)].renderer->body, b.body);
    }
    EXPECT_NE(MeshSlot(PrimitiveMesh::CarBody, CarBodyStyle::Sport),
              MeshSlot(PrimitiveMesh::CarGlass, CarBodyStyle::Hatch));
    EXPECT_LT(MeshSlot(PrimitiveMesh::CarStripe, CarBodyStyle::BoxTruck), kMeshSlots);
}

TEST(ObjectBatches, RoundShapesCoarsenWithDistanceFlatOnesNever) {
    const float pixels = 600.0f;  // per radian
    int last = 0;
    for (float distance : {1.0f, 5.0f, 20.0f, 80.0f, 400.0f}) {
        int d = PrimitiveDetail(PrimitiveMesh::Sphere, 0.5f, distance, pixels);
        EXPECT_GE(d, last) << distance;
        EXPECT_LT(d, kPrimitiveDetailLevels);
        last = d;
        EXPECT_EQ(PrimitiveDetail(PrimitiveMesh::Box, 0.5f, distance, pixels), 0);
    }
    EXPECT_EQ(PrimitiveDetail(PrimitiveMesh::Tyre, 0.5f, 1.0f, pixels), 0);
    EXPECT_EQ(last, kPrimitiveDetailLevels - 1);
}

}  // namespace
}  // namespace dustrun
