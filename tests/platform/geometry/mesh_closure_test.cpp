/*
 * Tests IsClosedMesh on simple shapes with known answers, then relies on it to check each car body
 * style joined with its glass at detail levels 0 to 2.
 */
#include "platform/geometry/mesh_closure.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/geometry/car_body_shapes.h"

namespace dustrun {
namespace {

TEST(MeshClosure, TellsClosedShapesFromOpenOnes) {
    MeshData noFace = BoxShape();
    // Three indices make one triangle, so this opens a hole while the vertices stay as they were.
    noFace.indices.resize(noFace.indices.size() - 3);
    MeshData turned = BoxShape();
    // Swapping two corners turns (a, b, c) into (b, a, c): no hole opens, but the triangle's
    // winding now disagrees with its neighbours'.
    std::swap(turned.indices[0], turned.indices[1]);
    const std::pair<const char*, MeshData> closed[] = {
        {"box", BoxShape()},           {"sphere", SphereShape(12)}, {"cylinder", CylinderShape(8)},
        {"capsule", CapsuleShape(12)}, {"cone", ConeShape(8)},      {"round box", RoundBoxShape()}};
    for (const auto& [name, mesh] : closed) EXPECT_TRUE(IsClosedMesh(mesh)) << name;
    // An empty mesh must count as open, or a shape that came out with no triangles would pass as
    // closed.
    const std::pair<const char*, MeshData> open[] = {{"plane", PlaneShape()},
                                                     {"box less a triangle", noFace},
                                                     {"one turned triangle", turned},
                                                     {"nothing", MeshData{}}};
    for (const auto& [name, mesh] : open) EXPECT_FALSE(IsClosedMesh(mesh)) << name;
}

// The shadow pass draws a car's body and glass as one closed skin by its far faces.
TEST(MeshClosure, EveryCarBodyWithItsGlassIsClosed) {
    // The cast below needs the styles numbered from 0 without gaps.
    for (int s = 0; s < kCarBodyStyles; ++s)
        for (int detail = 0; detail < 3; ++detail) {
            auto style = static_cast<CarBodyStyle>(s);
            // The buggy's glass is empty, so its body has to close alone.
            EXPECT_TRUE(IsClosedMesh(JoinMeshes(CarBodyShape(style, CarBodyPart::Body, detail),
                                                CarBodyShape(style, CarBodyPart::Glass, detail))))
                << "style " << s << " detail " << detail;
        }
}

}  // namespace
}  // namespace dustrun
