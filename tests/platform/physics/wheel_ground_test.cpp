// What the suspension rays stand on: the tyre's profile meets a step before the wheel's centre is
// over it, and faces too steep to drive on count as walls, on meshes and on heightfields alike.
// Also the sweep that keeps a fast car body from passing through a thin wall.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_scene.h"

namespace dustrun::test {
namespace {

const char* GroundName(const Wheel& w) {
    const Collider* c = w.lastHit().collider;
    return c ? c->object().name.c_str() : "nothing";
}

TEST(WheelGround, TheTyreProfileMeetsAStepAheadOfTheWheelCentre) {
    // The front wheels' centres are at z = 1.3; the tyre (radius 0.35) reaches 0.7 r ahead, where
    // its tread is 0.1 m above its bottom: a 0.15 m step there lifts it.
    const struct {
        float stepStart;  // z of the step's near edge, m
        const char* standsOn;
    } cases[] = {{1.45f, "Step"}, {1.7f, "Ground"}};
    for (const auto& k : cases) {
        PhysicsScene s;
        s.Ground();
        s.StaticBox("Step", Vec3(0, 0.075f, k.stepStart + 1.0f), Vec3(4, 0.15f, 2));
        TestCar car = s.Car(Vec3(0, PhysicsScene::kCarRestHeight, 0));
        s.Step();
        for (int i : {0, 1}) {
            EXPECT_STREQ(GroundName(*car.wheels[i]), k.standsOn) << "step at " << k.stepStart;
            float top = std::string(k.standsOn) == "Step" ? 0.15f : 0.0f;
            EXPECT_NEAR(car.wheels[i]->lastHit().point.y, top, 0.02f) << "step at " << k.stepStart;
        }
    }
}

// A face through (x = -0.8, y = 0.15) under the front-left wheel, rising outward at `degrees` from
// level, between y = 0.02 and 0.3 (below the car's body) and z = 0.5 .. 2.1 (the front wheel only).
void SlopeUnderFrontLeftWheel(PhysicsScene& s, bool terrain, float degrees) {
    float slope = std::tan(glm::radians(degrees));
    auto xAt = [&](float y) { return -0.8f - (y - 0.15f) / slope; };
    if (!terrain) {
        auto* mesh = s.Object("Slope", Vec3(0.0f))->Add<MeshCollider>();
        mesh->vertices = {{xAt(0.02f), 0.02f, 0.5f},
                          {xAt(0.3f), 0.3f, 0.5f},
                          {xAt(0.3f), 0.3f, 2.1f},
                          {xAt(0.02f), 0.02f, 2.1f}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        return;
    }
    float x0 = xAt(0.3f), x1 = xAt(0.02f);
    SceneObject* o = s.Object("Slope", Vec3(x0, 0.0f, 0.5f));
    auto* t = o->Add<Terrain>();
    t->sizeX = x1 - x0;
    t->sizeZ = 1.6f;
    t->heightData = {0.3f, 0.02f, 0.3f, 0.02f};  // 2 x 2 samples, falling along +x
    o->Add<TerrainCollider>();
}

TEST(WheelGround, FacesSteeperThanAbout73DegreesAreWallsNotGround) {
    const struct {
        bool terrain;
        float degrees;
        const char* standsOn;
    } cases[] = {
        {false, 60, "Slope"}, {false, 80, "Ground"}, {true, 60, "Slope"}, {true, 80, "Ground"}};
    for (const auto& k : cases) {
        PhysicsScene s;
        s.Ground();
        SlopeUnderFrontLeftWheel(s, k.terrain, k.degrees);
        TestCar car = s.Car(Vec3(0, PhysicsScene::kCarRestHeight, 0));
        s.Step();
        EXPECT_TRUE(car.wheels[0]->isGrounded());
        EXPECT_STREQ(GroundName(*car.wheels[0]), k.standsOn)
            << (k.terrain ? "terrain " : "mesh ") << k.degrees << " deg";
        EXPECT_STREQ(GroundName(*car.wheels[1]), "Ground");
    }
}

TEST(WheelGround, AFastCarBodyDoesNotPassThroughAThinWall) {
    // 4 m per step, more than the body is wide: only the swept test sees the wall.
    PhysicsScene s;
    s.StaticBox("Wall", Vec3(10, 3, 0), Vec3(0.2f, 6, 20));
    TestCar car = s.Car(Vec3(0, 3, 0));
    car.body->useGravity = false;
    s.Step();
    car.body->SetVelocity(Vec3(200, 0, 0));
    s.Run(0.5f);
    EXPECT_LT(car.body->transform().position().x, 10.0f);
}

}  // namespace
}  // namespace dustrun::test
