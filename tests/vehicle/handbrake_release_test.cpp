// Driving out of a handbrake stop: the rear wheels stay locked after the handbrake is let go, and
// the throttle alone must still pull every car past 5 mph. A front-wheel-drive car drags its
// locked rear until 5 mph lets it go; on a car whose engine drives the rear wheels the throttle
// frees them (cars 3 and 7 cannot drag a locked rear axle with half their torque, and a
// rear-drive car cannot move at all against it). Catalogue cars on flat ground, driven only
// through Move.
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
    // Front drive (0, 6), four-wheel drive (3, 7, 12, 17), rear drive (2, 14).
    const int cars[] = {0, 6, 3, 7, 12, 17, 2, 14};
    for (int index : cars) {
        SCOPED_TRACE("car " + std::to_string(index));
        TestEngine env{DUSTRUN_DEFAULT_ASSETS};
        std::unique_ptr<Scene> scene = env.EmptyScene(1);
        SceneObject* ground = scene->CreateObject("Ground");
        ground->transform().localPosition = Vec3(0.0f, -0.5f, 0.0f);
        ground->Add<BoxCollider>()->size = Vec3(600.0f, 1.0f, 600.0f);
        char path[64];
        std::snprintf(path, sizeof path, "templates/cars/car_%02d.json", index);
        SceneObject* root = scene->Clone(env.engine->assets().GetTemplate(path),
                                         Vec3(0.0f, 0.0f, -250.0f), Quat(1, 0, 0, 0));
        // The test is the car's only driver.
        if (auto* user = root->Find<CarUserControl>()) user->SetEnabled(false);
        CarController& car = *root->Find<CarController>();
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
        drive(1.0f, 0.0f, 0.2f, never);
        if (car.m_CarDriveType == CarDriveType::FrontWheelDrive) {
            EXPECT_LT(car.CurrentSpeed(), 5.0f);
            EXPECT_GT(rear.brakeTorque, 1e30f) << "the front wheels drag the locked rear";
        } else {
            EXPECT_EQ(rear.brakeTorque, 0.0f) << "the throttle frees a driven rear wheel";
        }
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
