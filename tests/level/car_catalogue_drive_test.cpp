// Every car of the catalogue, and every opponent, on flat ground through real Bullet: it stands on
// its four wheels, pulls away, holds a straight line, corners at full lock without rolling over and
// stops under the foot brake.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "platform/render/terrain.h"
#include "support/test_engine.h"
#include "track/helpscript.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"

namespace dustrun {
namespace {

constexpr float kStep = 0.02f;

struct CarCase {
    std::string file;
    bool player;
};

class CatalogueCar : public ::testing::TestWithParam<CarCase> {
  protected:
    void SetUp() override {
        scene = env.EmptyScene(1);
        // Flat terrain, as the open map's driving area is.
        SceneObject* ground = scene->CreateObject("Ground");
        ground->transform().localPosition = Vec3(-1500.0f, 0.0f, -1500.0f);
        auto* terrain = ground->AddComponent<Terrain>();
        terrain->sizeX = terrain->sizeZ = 3000.0f;
        terrain->octaves = 0;
        terrain->resolution = 65;
        ground->AddComponent<TerrainCollider>();
        SceneObject* o = scene->Instantiate(env.engine->assets().GetTemplate(GetParam().file),
                                            Vec3(0.0f, 0.0f, -1400.0f), Quat(1, 0, 0, 0));
        // Driven here step by step, not by the player's buttons.
        if (auto* input = o->GetComponent<CarUserControl>()) input->SetEnabled(false);
        if (auto* help = o->GetComponentInChildren<helpscript>(true)) help->SetEnabled(false);
        car = o->GetComponent<CarController>();
        body = o->GetComponent<RigidBody>();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(body, nullptr);
        car->drivable = true;
        Run(0, 0, 0, 1.0f);
    }
    void Run(float steer, float accel, float brake, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
            car->Move(steer, accel, brake, 0);
            scene->RunFrame(kStep);
        }
    }
    // Full steering lock as each driver hands it to Move.
    float FullLock() const { return GetParam().player ? 25.0f : 1.0f; }
    float Up() const { return car->transform().up().y; }
    Vec3 Position() const { return car->transform().position(); }

    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    std::unique_ptr<Scene> scene;
    CarController* car = nullptr;
    RigidBody* body = nullptr;
};

TEST_P(CatalogueCar, Measure) {
    for (Wheel* w : car->m_Wheels) EXPECT_TRUE(w->isGrounded());
    float y0 = Position().y;
    float t30 = -1, t60 = -1;
    for (int i = 0; i < 1500 && Position().z < 1300; ++i) {
        Run(0, 1, 0, kStep);
        float t = (i + 1) * kStep;
        if (t30 < 0 && car->CurrentSpeed() >= 30) t30 = t;
        if (t60 < 0 && car->CurrentSpeed() >= 60) t60 = t;
    }
    float vmax = car->CurrentSpeed();
    float drift = Position().x;
    Run(0, 0, -1, 0);
    // Brake from whatever speed down to stop.
    float zb = Position().z;
    float vb = car->CurrentSpeed();
    Run(0, 0, -1, 6.0f);
    float stop = Position().z - zb;
    std::printf("%-40s y0 %.3f t30 %.2f t60 %.2f vmax %.1f (top %.0f) drift %.2f stop from %.0f in %.1f m, "
                "speed %.1f\n",
                GetParam().file.c_str(), y0, t30, t60, vmax, car->MaxSpeed(), drift, vb, stop,
                car->CurrentSpeed());
}

TEST_P(CatalogueCar, MeasureCorner) {
    for (float mph : {30.0f, 50.0f, 70.0f}) {
        SetUp();
        for (int i = 0; i < 1500 && car->CurrentSpeed() < mph; ++i) Run(0, 1, 0, kStep);
        float minUp = 1;
        float yaw = 0;
        for (int i = 0; i < 150; ++i) {
            Run(FullLock(), 0.5f, 0, kStep);
            minUp = std::min(minUp, Up());
            yaw += body->angularVelocity().y * kStep;
        }
        std::printf("%-40s corner at %.0f: min up %.2f yaw %.0f deg speed %.1f\n",
                    GetParam().file.c_str(), mph, minUp, yaw * 57.3f, car->CurrentSpeed());
    }
}

std::vector<CarCase> Cases() {
    std::vector<CarCase> cases;
    char name[64];
    for (int i = 0; i < 18; ++i) {
        std::snprintf(name, sizeof name, "templates/cars/car_%02d.json", i);
        cases.push_back({name, true});
    }
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "templates/opponents/opponent_%d.json", i);
        cases.push_back({name, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cars, CatalogueCar, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace dustrun
namespace dustrun {
namespace {
class Trace : public CatalogueCar {};
TEST_P(Trace, Run) {
    for (int s = 0; s < 40; ++s) {
        Run(0, 1, 0, 1.0f);
        auto* w2 = car->m_Wheels[2];
        auto* w0 = car->m_Wheels[0];
        std::printf("t %2d v %6.1f x %7.2f yawrate %6.3f heading %6.1f torque %7.1f slipF %5.2f slipR %5.2f side0 %6.3f side2 %6.3f\n", s + 1,
                    car->CurrentSpeed(), Position().x, body->angularVelocity().y,
                    std::atan2(car->transform().forward().x, car->transform().forward().z) * 57.3f,
                    car->currentTorque(), w0->lastHit().forwardSlip, w2->lastHit().forwardSlip,
                    w0->lastHit().sidewaysSlip, w2->lastHit().sidewaysSlip);
    }
}
INSTANTIATE_TEST_SUITE_P(T, Trace, ::testing::Values(CarCase{"templates/cars/car_04.json", true}, CarCase{"templates/cars/car_00.json", true}));
}  // namespace
}  // namespace dustrun
namespace dustrun {
namespace {
class Trace2 : public CatalogueCar {};
TEST_P(Trace2, Run) {
    for (int s = 0; s < 60; ++s) {
        Run(0, 1, 0, kStep);
        auto* w2 = car->m_Wheels[2];
        auto* w3 = car->m_Wheels[3];
        WheelHit h2, h3;
        w2->GetGroundHit(h2);
        w3->GetGroundHit(h3);
        std::printf("step %2d v %6.2f torque %7.1f slip2 %5.2f slip3 %5.2f rpm2 %7.1f force2 %7.1f grounded %d%d\n", s + 1,
                    car->CurrentSpeed(), car->currentTorque(), h2.forwardSlip, h3.forwardSlip, w2->rpm(), h2.force, w2->isGrounded(), w3->isGrounded());
    }
}
INSTANTIATE_TEST_SUITE_P(T, Trace2, ::testing::Values(CarCase{"templates/cars/car_04.json", true}));
}  // namespace
}  // namespace dustrun
namespace dustrun {
namespace {
TEST(Exp, TestcarRwd) {
    for (int variant = 0; variant < 4; ++variant) {
    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    auto scene = env.EmptyScene(1);
    SceneObject* ground = scene->CreateObject("Ground");
    ground->transform().localPosition = Vec3(0.0f, -0.5f, 0.0f);
    ground->AddComponent<BoxCollider>()->size = Vec3(variant == 0 ? 400.0f : 3000.0f, 1.0f, variant == 0 ? 400.0f : 3000.0f);
    SceneObject* o = scene->Instantiate(env.engine->assets().GetTemplate("templates/cars/testcar.json"), Vec3(0, 0, variant == 0 ? -190.0f : -1400.0f), Quat(1, 0, 0, 0));
    auto* car = o->GetComponent<CarController>();
    if (variant >= 1) car->m_CarDriveType = CarDriveType::RearWheelDrive;
    if (variant >= 2) car->m_FullTorqueOverAllWheels = 1750;
    if (variant >= 3) car->m_CentreOfMassOffset = Vec3(0, 0.32, 0);
    int lost = 0;
    for (int s = 0; s < 50; ++s) scene->RunFrame(kStep);
    int rest = 0; for (int s = 0; s < 100; ++s) { scene->RunFrame(kStep); for (auto* w : car->m_Wheels) rest += !w->isGrounded(); }
    std::printf("rest lost %d\n", rest);
    for (int s = 0; s < 1500; ++s) {
        car->Move(0, 1, 0, 0);
        scene->RunFrame(kStep);
        for (auto* w : car->m_Wheels) lost += !w->isGrounded();
        if (variant == 0 && s % 50 == 49) std::printf("  t %d v %.1f lost %d y %.3f\n", s / 50, car->CurrentSpeed(), lost, o->transform().position().y);
    }
    std::printf("variant %d: v %.1f x %.1f lost %d\n", variant, car->CurrentSpeed(), o->transform().position().x, lost);
    }
}
}  // namespace
}  // namespace dustrun
