// Every car of the garage and every opponent on flat terrain, through real Bullet: it stands on
// its four wheels, pulls away, runs straight up to speed, takes a full-lock bend under full
// throttle without spinning or rolling over, and stops under the foot brake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "platform/render/terrain.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/helpscript.h"

namespace dustrun {
namespace {

constexpr float kStep = 0.02f;  // s, one physics step per frame

struct CarCase {
    std::string file;
    bool player;  // the player's steering arrives in degrees (±25), the AI's as ±1
};

void PrintTo(const CarCase& c, std::ostream* os) { *os << c.file; }

class CatalogueCar : public ::testing::TestWithParam<CarCase> {
  protected:
    void SetUp() override { Build(); }

    // A fresh scene with the car at the south end of a wide flat terrain, facing +z.
    void Build() {
        scene = env.EmptyScene(1);
        SceneObject* ground = scene->CreateObject("Ground");
        ground->transform().localPosition = Vec3(-1500.0f, 0.0f, -1500.0f);
        auto* terrain = ground->Add<Terrain>();
        terrain->sizeX = terrain->sizeZ = 3000.0f;
        terrain->octaves = 0;  // flat, as the open map's driving area
        terrain->resolution = 65;
        ground->Add<TerrainCollider>();
        SceneObject* o = scene->Clone(env.engine->assets().GetTemplate(GetParam().file),
                                      Vec3(0.0f, 0.0f, -1400.0f), Quat(1, 0, 0, 0));
        // Driven here step by step, not through the player's buttons or the save store.
        if (auto* input = o->Find<CarUserControl>()) input->SetEnabled(false);
        if (auto* help = o->FindInChildren<helpscript>(true)) help->SetEnabled(false);
        car = o->Find<CarController>();
        body = o->Find<RigidBody>();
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
    // Full throttle straight on until `mph`; false when not reached within `seconds`.
    bool AccelerateTo(float mph, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            if (car->CurrentSpeed() >= mph) return true;
            Run(0, 1, 0, kStep);
        }
        return car->CurrentSpeed() >= mph;
    }
    float FullLock() const { return GetParam().player ? 25.0f : 1.0f; }
    Vec3 Position() const { return car->transform().position(); }
    // Degrees between where the car points and where it goes.
    float SlipAngle() const {
        Vec3 v = body->velocity();
        v.y = 0.0f;
        if (glm::length(v) < 0.5f) return 0.0f;
        float c = glm::dot(glm::normalize(v), car->transform().forward());
        return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
    }

    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    std::unique_ptr<Scene> scene;
    CarController* car = nullptr;
    RigidBody* body = nullptr;
};

TEST_P(CatalogueCar, StandsOnItsWheelsAndPullsAway) {
    for (Wheel* w : car->m_Wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_LT(body->speed(), 0.2f);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "the wheels stand on the ground at rest";
    float reached = -1;
    for (int i = 1; i <= 400 && reached < 0; ++i) {
        Run(0, 1, 0, kStep);
        if (car->CurrentSpeed() >= 30) reached = static_cast<float>(i) * kStep;
    }
    EXPECT_GT(reached, 0.0f) << "30 mph not reached in 8 s";
    EXPECT_LT(reached, GetParam().player ? 6.5f : 7.5f);
}

TEST_P(CatalogueCar, RunsStraightUpToSpeed) {
    // Player cars run into their speed cap; the opponents' drag holds them a little short of it.
    float target = GetParam().player ? car->MaxSpeed() * 0.97f : std::min(60.0f, car->MaxSpeed());
    EXPECT_TRUE(AccelerateTo(target, 40.0f)) << "reached " << car->CurrentSpeed() << " mph";
    Run(0, 1, 0, 3.0f);
    EXPECT_LT(std::fabs(Position().x), 3.0f) << "drifted sideways";
    EXPECT_GT(car->transform().forward().z, 0.999f) << "turned off its heading";
    for (Wheel* w : car->m_Wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_P(CatalogueCar, FullLockUnderFullThrottleNeitherSpinsNorRolls) {
    for (float mph : {25.0f, 45.0f, 65.0f}) {
        Build();
        if (!AccelerateTo(std::min(mph, car->MaxSpeed() * 0.9f), 30.0f)) continue;
        float worstSlip = 0.0f, lowestUp = 1.0f, turned = 0.0f;
        for (int i = 0; i < 100; ++i) {
            Run(FullLock(), 1, 0, kStep);
            worstSlip = std::max(worstSlip, SlipAngle());
            lowestUp = std::min(lowestUp, car->transform().up().y);
            turned += body->angularVelocity().y * kStep;
        }
        SCOPED_TRACE(std::to_string(static_cast<int>(mph)) + " mph");
        EXPECT_LT(worstSlip, 25.0f) << "slid round";
        EXPECT_GT(lowestUp, 0.9f) << "leant over too far";
        EXPECT_GT(turned, 0.5f) << "hardly turned right";
    }
}

TEST_P(CatalogueCar, FootBrakeStopsItFrom60Mph) {
    ASSERT_TRUE(AccelerateTo(std::min(60.0f, car->MaxSpeed() * 0.9f), 30.0f));
    float from = Position().z;
    for (int i = 0; i < 400 && car->CurrentSpeed() > 1.0f; ++i) Run(0, 0, -1, kStep);
    EXPECT_LT(car->CurrentSpeed(), 1.0f);
    EXPECT_LT(Position().z - from, 75.0f) << "metres to stop";
    EXPECT_LT(std::fabs(Position().x), 3.0f) << "pulled to one side";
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

std::string CaseName(const ::testing::TestParamInfo<CarCase>& info) {
    std::string f = info.param.file;
    f = f.substr(f.rfind('/') + 1);
    return f.substr(0, f.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueCar, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace dustrun
