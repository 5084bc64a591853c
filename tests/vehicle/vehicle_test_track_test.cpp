// The test track scene: the reference car on its pad, driven through the real frame loop.
#include <gtest/gtest.h>

#include "platform/core/scene_loader.h"
#include "platform/physics/wheel.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"

namespace dustrun {
namespace {

class VehicleTestTrack : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests use car without checking
    // it for null.
    void SetUp() override {
        scene = SceneLoader::LoadFile(*env.engine, "scenes/testtrack.json", 9);
        scene->Activate();
        SceneObject* o = scene->Find("TestCar");
        ASSERT_NE(o, nullptr);
        car = o->Find<CarController>();
        ASSERT_NE(car, nullptr);
    }
    // One physics step per frame, the driver's Move first as its PhysicsStep would.
    void Drive(float steering, float accel, float footbrake, float handbrake, float seconds) {
        // Adding 0.5 rounds to the nearest step: 0.02 s gives 1.5, cut to one step, and a quotient
        // landing just under a whole number doesn't lose its last step.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
            car->Move(steering, accel, footbrake, handbrake);
            scene->RunFrame(0.02f);
        }
    }

    // Declared before scene, so it is destroyed after it: the scene is loaded against this engine
    // and must go first.
    test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
    std::unique_ptr<Scene> scene;
    CarController* car = nullptr;
};

TEST_F(VehicleTestTrack, CarStartsOnThePadFacingForwardOnFourWheels) {
    for (int i = 0; i < 60; ++i) scene->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(scene->buildIndex(), 9);
    EXPECT_TRUE(car->isplayer);
    EXPECT_TRUE(car->drivable);
    EXPECT_GT(glm::dot(car->transform().forward(), Vec3(0, 0, 1)), 0.999f);
    for (Wheel* w : car->m_Wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_LT(car->CurrentSpeed(), 0.5f);
}

TEST_F(VehicleTestTrack, FullThrottlePasses30MphWithin10Seconds) {
    scene->RunFrame(0.02f);
    float reachedAt = -1;
    // 500 steps of 0.02 s make the 10 s limit. The -1 in reachedAt means not yet reached, and the
    // first step at 30 mph ends the loop; i = 249 would record 5 s.
    for (int i = 0; i < 500 && reachedAt < 0; ++i) {
        Drive(0, 1, 0, 0, 0.02f);
        if (car->CurrentSpeed() >= 30) reachedAt = static_cast<float>(i + 1) * 0.02f;
    }
    EXPECT_GT(reachedAt, 0) << "reached " << car->CurrentSpeed() << " mph in 10 s";
    EXPECT_GT(car->transform().position().y, -0.5f);  // still on the pad
    for (Wheel* w : car->m_Wheels) EXPECT_TRUE(w->isGrounded());
}

}  // namespace
}  // namespace dustrun
