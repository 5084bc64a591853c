// Full throttle from a standstill with traction control's torque already at its ceiling: a car
// whose driven tyres can carry its engine's push pulls away on the grip, with the slip at about
// traction control's limit; one whose engine pushes harder than that spins its wheels. Catalogue
// cars on flat ground, driven only through Move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"

namespace dustrun::test {
namespace {

constexpr float kStep = 0.02f;  // s, one physics step per frame

TEST(LaunchGrip, FullTorqueFromRestGripsUnlessTheEngineOutpullsTheTyres) {
    const struct {
        int car;
        bool spins;
    } cases[] = {{8, false}, {10, false}, {12, false}, {14, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.car));
        TestEngine env{DUSTRUN_DEFAULT_ASSETS};
        std::unique_ptr<Scene> scene = env.EmptyScene(1);
        SceneObject* ground = scene->CreateObject("Ground");
        ground->transform().localPosition = Vec3(0.0f, -0.5f, 0.0f);
        ground->Add<BoxCollider>()->size = Vec3(400.0f, 1.0f, 400.0f);
        char path[64];
        std::snprintf(path, sizeof path, "templates/cars/car_%02d.json", c.car);
        SceneObject* root = scene->Clone(env.engine->assets().GetTemplate(path),
                                         Vec3(0.0f, 0.0f, -150.0f), Quat(1, 0, 0, 0));
        if (auto* user = root->Find<CarUserControl>()) user->SetEnabled(false);
        CarController& car = *root->Find<CarController>();
        scene->RunFrame(kStep);  // starts the car
        car.drivable = true;
        // Standing, traction control raises the torque to the full torque.
        for (int i = 0; i < 500; ++i) {
            car.Move(0.0f, 0.0f, 0.0f, 0.0f);
            scene->RunFrame(kStep);
        }
        ASSERT_EQ(car.currentTorque(), car.m_FullTorqueOverAllWheels);
        float slip = 0;  // the most any wheel read, either sign
        for (int i = 0; i < 150; ++i) {
            car.Move(0.0f, 1.0f, 0.0f, 0.0f);
            scene->RunFrame(kStep);
            for (Wheel* w : car.m_Wheels)
                slip = std::max(slip, std::fabs(w->lastHit().forwardSlip));
        }
        if (c.spins) {
            EXPECT_GT(slip, 5.0f);
        } else {
            EXPECT_LT(slip, 2.0f * car.m_SlipLimit);
            EXPECT_GT(car.CurrentSpeed(), 28.0f) << "after 3 s";
        }
    }
}

}  // namespace
}  // namespace dustrun::test
