#include "platform/geometry/car_body_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/geometry/car_body_profiles.h"

namespace dustrun {
namespace {

// Enclosed volume: positive when the triangles face out.
float SignedVolume(const MeshData& m) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
        sum += glm::dot(m.vertices[m.indices[i]].position,
                        glm::cross(m.vertices[m.indices[i + 1]].position,
                                   m.vertices[m.indices[i + 2]].position));
    return sum / 6.0f;
}

void ExpectInUnitBoxFacingOut(const MeshData& m) {
    for (const MeshVertex& v : m.vertices) {
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(v.position[a]), 0.5f + 0.01f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(
            std::min({glm::length(b.position - a.position), glm::length(c.position - b.position),
                      glm::length(a.position - c.position)}),
            0.0f)
            << "triangle " << i / 3 << " has two corners in one place";
        // A flat sliver along a line only joins edges; the others have an outward side.
        if (glm::length(face) < 1e-9f) continue;
        // Smoothed normals lean off the faces at creases, but never turn round.
        EXPECT_GT(glm::dot(glm::normalize(a.normal + b.normal + c.normal), glm::normalize(face)),
                  -0.2f)
            << "normals disagree with winding at triangle " << i / 3;
    }
}

const CarBodyStyle kStyles[] = {CarBodyStyle::Hatch, CarBodyStyle::Sedan,  CarBodyStyle::Coupe,
                                CarBodyStyle::Buggy, CarBodyStyle::Pickup, CarBodyStyle::Suv,
                                CarBodyStyle::Truck, CarBodyStyle::Rally,  CarBodyStyle::Sport,
                                CarBodyStyle::Gt,    CarBodyStyle::Hyper,  CarBodyStyle::BoxTruck};

// Body and glass together close the body's skin: together they enclose a volume, facing out,
// that fills most of the unit box below the roof; finer levels add triangles.
TEST(CarBodyShapes, BodyAndGlassCloseAnOutwardSkinAtEveryLevel) {
    for (CarBodyStyle style : kStyles) {
        int previous = 1 << 30;
        for (int detail = 0; detail < 3; ++detail) {
            SCOPED_TRACE("style " + std::to_string(static_cast<int>(style)) + " detail " +
                         std::to_string(detail));
            MeshData body = CarBodyShape(style, CarBodyPart::Body, detail);
            MeshData glass = CarBodyShape(style, CarBodyPart::Glass, detail);
            ExpectInUnitBoxFacingOut(body);
            ExpectInUnitBoxFacingOut(glass);
            float volume = SignedVolume(body) + SignedVolume(glass);
            EXPECT_GT(volume, 0.45f);
            EXPECT_LT(volume, 1.0f);
            int triangles = static_cast<int>(body.indices.size() + glass.indices.size()) / 3;
            EXPECT_LT(triangles, previous);
            previous = triangles;
            bool open = style == CarBodyStyle::Buggy;
            EXPECT_EQ(glass.indices.empty(), open);
        }
    }
}

// The glass sits in the glasshouse: over the waist line and away from the nose and tail.
TEST(CarBodyShapes, GlassStaysInTheGlasshouse) {
    for (CarBodyStyle style : kStyles) {
        const CarBodyProfile& p = BodyProfile(style);
        MeshData glass = CarBodyShape(style, CarBodyPart::Glass, 0);
        for (const MeshVertex& v : glass.vertices) {
            EXPECT_GE(v.position.y + 0.5f, p.belt - 0.05f) << static_cast<int>(style);
            EXPECT_LE(v.position.z, p.cowl + 1e-4f);
            EXPECT_GE(v.position.z, p.rearBase - 1e-4f);
        }
    }
}

// A wheel of the well's size turns freely in it: no body vertex lies inside the cylinder the
// tyre sweeps (between the well's inner wall and the flank), anywhere near either axle.
TEST(CarBodyShapes, WellsLeaveRoomForTheWheels) {
    for (CarBodyStyle style : kStyles) {
        const CarBodyProfile& p = BodyProfile(style);
        if (!p.arches) continue;
        SCOPED_TRACE(static_cast<int>(style));
        MeshData body = CarBodyShape(style, CarBodyPart::Body, 0);
        int inWell = 0;
        for (const MeshVertex& v : body.vertices) {
            float x = std::abs(v.position.x), y = v.position.y + 0.5f;
            if (x <= p.wellX + 0.01f) continue;
            for (float centre : {p.archZ, -p.archZ}) {
                float dz = (v.position.z - centre) / p.archRz, dy = (y - p.archY) / p.archRy;
                if (dz * dz + dy * dy < 0.9f) ++inWell;
            }
        }
        EXPECT_EQ(inWell, 0);
    }
}

TEST(CarBodyShapes, LampsAndStripeLieOnTheBody) {
    for (CarBodyStyle style : kStyles) {
        const CarBodyProfile& p = BodyProfile(style);
        MeshData head = CarBodyShape(style, CarBodyPart::Headlamps, 0);
        MeshData tail = CarBodyShape(style, CarBodyPart::Taillamps, 0);
        ExpectInUnitBoxFacingOut(head);
        ExpectInUnitBoxFacingOut(tail);
        for (const MeshVertex& v : head.vertices) EXPECT_GT(v.position.z, 0.48f);
        for (const MeshVertex& v : tail.vertices) EXPECT_LT(v.position.z, -0.48f);
        // Each lens lies within the face it is on.
        for (const MeshVertex& v : head.vertices) EXPECT_LT(v.position.y + 0.5f, p.top.front().y);
        for (const MeshVertex& v : tail.vertices) EXPECT_LT(v.position.y + 0.5f, p.top.back().y);
        MeshData stripe = CarBodyShape(style, CarBodyPart::Stripe, 0);
        EXPECT_EQ(stripe.indices.empty(), p.stripeHalf <= 0.0f);
        for (const MeshVertex& v : stripe.vertices)
            EXPECT_LE(std::abs(v.position.x), p.stripeHalf + 1e-4f);
    }
}

TEST(CarBodyShapes, RoundBoxIsAUnitCubeWithRoundedEdges) {
    MeshData m = RoundBoxShape(0.1f);
    ExpectInUnitBoxFacingOut(m);
    // A cube less its rounded edges and corners.
    EXPECT_GT(SignedVolume(m), 0.95f);
    EXPECT_LT(SignedVolume(m), 1.0f);
}

}  // namespace
}  // namespace dustrun
