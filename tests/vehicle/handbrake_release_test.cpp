// Driving out of a handbrake stop: the rear wheels stay locked after the handbrake is let go, and
// the throttle alone must still pull a front- or four-wheel-drive car past 5 mph, which lets the
// lock go. Catalogue cars on flat ground, driven only through Move.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"

namespace dustrun::test {
namespace {

constexpr float kStep = 0.02f;  // s, one physics step per frame

TEST(HandbrakeRelease, ThrottleDrivesOutOfAHandbrakeStop) {
    // The front-wheel-drive cars and the four-wheel-drive cars whose front half of the torque
    // beats the locked rear's sliding grip (cars 3 and 7 have too little torque for that).
    const int cars[] = {0, 6, 12, 17};
    for (int index : cars) {
        SCOPED_TRACE("car " + std::to_string(index));
        TestEngine env{DUSTRUN_DEFAULT_ASSETS};
        std::unique_ptr<Scene> scene = env.EmptyScene(1);
        SceneObject* ground = scene->CreateObject("Ground");
        ground->transform().localPosition = Vec3(0.0f, -0.5f, 0.0f);
        ground->AddComponent<BoxCollider>()->size = Vec3(600.0f, 1.0f, 600.0f);
        char path[64];
        std::snprintf(path, sizeof path, "templates/cars/car_%02d.json", index);
        SceneObject* root = scene->Instantiate(env.engine->assets().GetTemplate(path),
                                               Vec3(0.0f, 0.0f, -250.0f), Quat(1, 0, 0, 0));
        // The test is the car's only driver.
        if (auto* user = root->GetComponent<CarUserControl>()) user->SetEnabled(false);
        CarController& car = *root->GetComponent<CarController>();
        ASSERT_NE(car.m_CarDriveType, CarDriveType::RearWheelDrive);
        scene->RunFrame(kStep);  // starts the car
        car.drivable = true;     // as the level's start would
        auto drive = [&](float accel, float handbrake, float seconds, auto until) {
            for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
                if (until()) return true;
                car.Move(0.0f, accel, 0.0f, handbrake);
                scene->RunFrame(kStep);
            }
            return until();
        };
        auto never = [] { return false; };
        drive(0.0f, 0.0f, 1.0f, never);  // settle on the springs
        ASSERT_TRUE(drive(1.0f, 0.0f, 15.0f, [&] { return car.CurrentSpeed() > 20.0f; }));
        ASSERT_TRUE(drive(0.0f, 1.0f, 15.0f, [&] { return car.CurrentSpeed() < 0.05f; }))
            << "the handbrake stops the car";
        drive(0.0f, 1.0f, 0.5f, never);
        Wheel& rear = *car.m_Wheels[2];
        EXPECT_GT(rear.brakeTorque, 1e30f) << "released below 5 mph, the rear stays locked";
        EXPECT_TRUE(drive(1.0f, 0.0f, 10.0f, [&] { return car.CurrentSpeed() > 6.0f; }))
            << "stuck at " << car.CurrentSpeed() << " mph";
        drive(1.0f, 0.0f, 0.5f, never);
        for (int w : {2, 3}) {
            EXPECT_EQ(car.m_Wheels[static_cast<std::size_t>(w)]->brakeTorque, 0.0f)
                << "wheel " << w;
            EXPECT_GT(car.m_Wheels[static_cast<std::size_t>(w)]->rpm(), 0.0f) << "wheel " << w;
        }
    }
}

}  // namespace
}  // namespace dustrun::test
