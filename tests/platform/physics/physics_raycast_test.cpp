// Ray queries, and the terrain's sampled surface against the collision heightfield.
#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace dustrun::test {
namespace {

// Casts rays into small hand-placed scenes and compares the hits with distances and heights known
// from the geometry. The query tests run no physics step first, so colliders must be found as soon
// as they are set up, including sizes written after the component was added. The terrain tests
// then hold two views of one surface together: the heights that Terrain samples and the
// heightfield that rays hit, also after the heights have been regenerated.
TEST(PhysicsRaycast, ClosestHitAlongTheRayWithinItsLength) {
    PhysicsScene s;
    s.Ground();
    s.StaticBox("Wall", Vec3(0, 1, 5), Vec3(2.0f));
    s.StaticBox("Trigger", Vec3(0, 1, -5), Vec3(2.0f), true);
    SceneObject* ball = s.Object("Ball", Vec3(5, 1, 0));
    ball->Add<SphereCollider>()->radius = 0.5f;
    ball->Add<RigidBody>()->useGravity = false;

    // The wall is a 2 m cube centred at z = 5, so its near face is 4 m away and a 3.9 m ray falls
    // just short. The ball's surface lies at 5 - 0.5 = 4.5 m. A zero direction must count as a
    // miss.
    const struct {
        Vec3 origin, dir;
        float length;
        bool triggers;
        const char* hit;  // null: a miss
        float distance;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 1}, 100, false, "Wall", 4.0f},
        {{0, 1, 0}, {0, 0, 25}, 100, false, "Wall", 4.0f},  // direction need not be unit
        {{0, 1, 0}, {0, 0, 1}, 3.9f, false, nullptr, 0},
        {{0, 1, 0}, {0, 0, -1}, 100, false, nullptr, 0},  // triggers are skipped
        {{0, 1, 0}, {0, 0, -1}, 100, true, "Trigger", 4.0f},
        {{0, 5, 0}, {0, -1, 0}, 100, false, "Ground", 5.0f},
        {{0, 1, 0}, {1, 0, 0}, 100, false, "Ball", 4.5f},
        {{0, 1, 0}, {0, 1, 0}, 100, false, nullptr, 0},
        {{0, 1, 0}, {0, 0, 0}, 100, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(s.scene(), c.origin, c.dir, c.length, hit, c.triggers);
        ASSERT_EQ(found, c.hit != nullptr) << c.hit;
        // Misses stop here: the hit holds nothing to check, and normalising the zero direction
        // below would give NaN.
        if (!found) continue;
        EXPECT_EQ(hit.object->name, c.hit);
        EXPECT_EQ(&hit.collider->object(), hit.object);
        // Distance is in metres along the ray, not in multiples of the direction, so the direction
        // of length 25 also gives 4.
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.hit;
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.dir) * c.distance)), 0.0f,
                    1e-3f);
        // Each ray that hits meets its surface head on, the ball included, so the normal points
        // straight back along the ray.
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.dir)), -1.0f, 1e-3f) << c.hit;
    }
}

TEST(PhysicsRaycast, ARayPastItsOwnBodyMeetsWhatLiesBeyond) {
    PhysicsScene s;
    s.StaticBox("Wall", Vec3(0, 1, 10), Vec3(4.0f, 2.0f, 1.0f));
    RigidBody* car = s.DynamicBox("Car", Vec3(0, 1, 0), Vec3(2.0f, 1.5f, 4.0f));
    car->useGravity = false;
    RaycastHit hit;
    // From the car's centre the plain ray meets the car itself; past it, the wall.
    ASSERT_TRUE(Physics::RaycastPast(s.scene(), *car, Vec3(0, 1, 0), Vec3(0, 0, 1), 30, hit));
    EXPECT_EQ(hit.object->name, "Wall");
    // Measured from the ray's origin at the car's centre, not from where the ray leaves the car:
    // 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Behind the origin there is only the car, so leaving it out must give a miss.
    EXPECT_FALSE(Physics::RaycastPast(s.scene(), *car, Vec3(0, 1, 0), Vec3(0, 0, -1), 30, hit));
}

TEST(PhysicsOverlap, ATaggedSolidIsFoundByTheBoundsOfWhatARayInTheBoxCouldHit) {
    PhysicsScene s;
    s.StaticBox("Rock", Vec3(0, 1, 0), Vec3(2.0f));
    s.StaticBox("Parked", Vec3(20, 1, 0), Vec3(2.0f))->object().tag = "truck";
    // Carries the same tag as the parked box, so only being a trigger can keep it out of the
    // result.
    s.StaticBox("Volume", Vec3(40, 1, 0), Vec3(2.0f), true)->object().tag = "truck";
    RigidBody* lorry = s.DynamicBox("Lorry", Vec3(60, 1, 0), Vec3(2.0f));
    lorry->useGravity = false;
    lorry->object().tag = "truck1";
    const struct {
        float x;  // box centre; the box is 4 m wide
        const RigidBody* own;
        bool found;
    } cases[] = {
        {0, nullptr, false},     // untagged
        {22.5f, nullptr, true},  // overlapping a tagged static by half a metre
        {24, nullptr, false},    // a metre clear of it
        {40, nullptr, false},    // a trigger: rays pass through
        {60, nullptr, true},     // a body's collider, the other tag
        {60, lorry, false},      // the asking body's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const Vec3 centre(c.x, 1, 0), half(2.0f);
        // The query takes the two opposite corners of the box, and a solid counts if it has either
        // of the listed tags.
        EXPECT_EQ(Physics::AnyTaggedSolidIn(s.scene(), centre - half, centre + half,
                                            {"truck", "truck1"}, c.own),
                  c.found);
    }
}

TEST(PhysicsRaycast, StaticMeshesOfEveryKindAreHit) {
    PhysicsScene s;
    // The capsule's height includes its round ends: 2 m tall about y = 0 puts the top at 1, where
    // adding the radius would put it at 1.5.
    const struct {
        const char* name;
        float x;
        float top;  // y of the surface the downward ray meets
    } cases[] = {{"Capsule", 0, 1.0f},
                 {"Sphere", 4, 0.5f},
                 {"Hull", 8, 0.5f},
                 {"Mesh", 12, 0.5f},
                 {"Verts", 16, 2.0f}};
    auto* capsule = s.Object("Capsule", Vec3(0, 0, 0))->Add<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2.0f;
    s.Object("Sphere", Vec3(4, 0, 0))->Add<SphereCollider>();
    auto* hull = s.Object("Hull", Vec3(8, 0, 0))->Add<MeshCollider>();
    hull->mesh = "cylinder";
    hull->convex = true;
    s.Object("Mesh", Vec3(12, 0, 0))->Add<MeshCollider>()->mesh = "box";
    auto* verts = s.Object("Verts", Vec3(16, 0, 0))->Add<MeshCollider>();
    // Vertices are in the object's own space. Both triangles are wound so that their normals point
    // up, towards the ray that comes from above.
    verts->vertices = {{-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}};
    verts->triangles = {0, 2, 1, 0, 3, 2};
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(s.scene(), Vec3(c.x, 10, 0), Vec3(0, -1, 0), 20, hit))
            << c.name;
        EXPECT_EQ(hit.object->name, c.name);
        EXPECT_NEAR(hit.point.y, c.top, 0.02f) << c.name;
    }
}

TEST(PhysicsTerrain, SampledHeightAndNormalMatchTheCollisionSurface) {
    PhysicsScene s;
    Terrain* t = s.Hills(300.0f, 12.0f);
    // 65 samples over 300 m make cells of about 4.7 m, wide enough for a wrong height inside a
    // cell to exceed the 2 mm tolerance.
    t->resolution = 65;  // coarse cells, so the triangulation shows
    t->patches.push_back({150, 150, 20, 40, 30, 4, 6, 8});
    Random random(3);
    for (int i = 0; i < 200; ++i) {
        // Points stay 1 m inside the 150 m half size, so no ray runs along the terrain's edge.
        Vec3 p(random.Range(-149.0f, 149.0f), 100.0f, random.Range(-149.0f, 149.0f));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(s.scene(), p, Vec3(0, -1, 0), 200, hit));
        EXPECT_EQ(hit.collider, t->Find<TerrainCollider>());
        // Inside a cell the height depends on which diagonal splits it into triangles, so
        // SampleHeight and the collider must choose the same one.
        EXPECT_NEAR(hit.point.y, t->SampleHeight(p), 2e-3f) << p.x << "," << p.z;
        // A dot product of 0.9999 allows the two normals to differ by about 0.8 degrees.
        EXPECT_GT(glm::dot(hit.normal, t->SampleNormal(p)), 0.9999f) << p.x << "," << p.z;
    }
}

TEST(PhysicsTerrain, PatchesLevelAndRampTheGround) {
    PhysicsScene s;
    Terrain* t = s.Hills(200.0f, 10.0f);
    t->patches.push_back({50, 50, 20, 20, 0, 3, 3, 5});    // a flat pad at 3 m
    t->patches.push_back({150, 100, 10, 40, 0, 0, 8, 5});  // a ramp from 0 to 8 m along +z
    // Patch positions count from the terrain's corner, which lies at (-100, 0, -100) in the world,
    // so the samples add it.
    Vec3 corner = t->transform().position();
    EXPECT_NEAR(t->SampleHeight(corner + Vec3(50, 0, 50)), 3.0f, 1e-3f);
    EXPECT_NEAR(t->SampleHeight(corner + Vec3(45, 0, 57)), 3.0f, 1e-3f);
    EXPECT_NEAR(t->SampleHeight(corner + Vec3(150, 0, 100)), 4.0f, 0.05f);
    // The ramp is 40 m long and centred on z = 100, so it starts at 80. At 115 it has risen 35 /
    // 40 of 8 m, which is 7.
    EXPECT_NEAR(t->SampleHeight(corner + Vec3(150, 0, 115)), 7.0f, 0.05f);
    EXPECT_NEAR(glm::dot(t->SampleNormal(corner + Vec3(50, 0, 50)), Vec3(0, 1, 0)), 1.0f, 1e-5f);
}

TEST(PhysicsTerrain, ExplicitHeightsReplaceTheNoise) {
    PhysicsScene s;
    Terrain* t = s.Hills(10.0f, 50.0f);
    // Samples run along x first and then along z: the middle one is 4 and the far end of the first
    // row is 2. The values are heights in metres and are not scaled by the maximum height of 50.
    t->heightData = {0, 1, 2, 3, 4, 5, 6, 7, 8};  // 3 x 3 samples, 5 m apart
    EXPECT_EQ(t->samplesPerSide(), 3);
    Vec3 corner = t->transform().position();
    EXPECT_NEAR(t->SampleHeight(corner + Vec3(5, 0, 5)), 4.0f, 1e-5f);
    EXPECT_NEAR(t->SampleHeight(corner + Vec3(10, 0, 0)), 2.0f, 1e-5f);
    EXPECT_NEAR(t->SampleHeight(corner + Vec3(2.5f, 0, 0)), 0.5f, 1e-5f);
    RaycastHit hit;
    // The point is the middle of the cell with corners 4, 5, 7 and 8. Either diagonal gives 6
    // there, so this check does not depend on how the cell is split.
    ASSERT_TRUE(
        Physics::Raycast(s.scene(), corner + Vec3(7.5f, 20, 7.5f), Vec3(0, -1, 0), 40, hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f);
    // Regenerated heights reach the collider at the next query, without touching the collider.
    t->heightData = {10, 10, 10, 10, 10, 10, 10, 10, 10};
    // Announces the new heights after the data was replaced. No step follows, so the query itself
    // has to bring the collider up to date.
    t->Regenerate();
    ASSERT_TRUE(
        Physics::Raycast(s.scene(), corner + Vec3(7.5f, 20, 7.5f), Vec3(0, -1, 0), 40, hit));
    EXPECT_NEAR(hit.point.y, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace dustrun::test
