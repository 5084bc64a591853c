// The scenario's drive step on a car that has its own driver: the scenario takes the car over,
// so the car runs exactly as a car that only the scenario drives, and handing back restores the
// own driver.
#include "app/scenario_drive.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/physics/wheel.h"
#include "profile/build_index.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/player_input_rig.h"

namespace dustrun {
namespace {

struct Outcome {
    Vec3 position;
    float speed;
    int gear;
    float revs;
    float torque;
};

class ScenarioDrive : public ::testing::Test {
  protected:
    void TearDown() override {
        // The player's inputs are shared by every car; leave them as a fresh game has them.
        CarUserControl::v = CarUserControl::b = CarUserControl::h = 0.0f;
    }

    // The test track's car under a held full throttle and a little steering for 3 s; with
    // `ownDriver` the car also carries the player's input, holding the foot brake and handbrake.
    Outcome Drive(bool ownDriver, CarController** out = nullptr,
                  ScenarioContext** ctxOut = nullptr) {
        env = std::make_unique<test::TestEngine>(DUSTRUN_DEFAULT_ASSETS);
        env->engine->scenes().LoadNow(buildindex::kTestTrack);
        SceneObject* o = env->engine->scenes().current()->Find("TestCar");
        auto* car = o->Find<CarController>();
        ctx = std::make_unique<ScenarioContext>(ScenarioContext{*env->engine, "TestCar", {}});
        if (ownDriver) {
            auto* own = test::AddPlayerInput(*o);
            AdvanceRealTime(*ctx, 1.0 / 60.0);  // its start-up releases the brake
            own->brake();
            CarUserControl::h = 1.0f;
        } else {
            AdvanceRealTime(*ctx, 1.0 / 60.0);
        }
        EXPECT_EQ(HoldDrive(*ctx, Json{{"accel", 1}, {"steer", 5}}), "");
        AdvanceRealTime(*ctx, 3.0);
        if (out) *out = car;
        if (ctxOut) *ctxOut = ctx.get();
        return {car->transform().position(), car->CurrentSpeed(), car->gearNum(), car->Revs(),
                car->currentTorque()};
    }

    std::unique_ptr<test::TestEngine> env;
    std::unique_ptr<ScenarioContext> ctx;
};

TEST_F(ScenarioDrive, TakesTheCarOverSoOnlyItsInputsReachMove) {
    Outcome alone = Drive(false);
    CarController* car = nullptr;
    ScenarioContext* c = nullptr;
    Outcome taken = Drive(true, &car, &c);
    ASSERT_GT(alone.speed, 15.0f);
    EXPECT_EQ(taken.position, alone.position);
    EXPECT_EQ(taken.speed, alone.speed);
    EXPECT_EQ(taken.gear, alone.gear);
    EXPECT_EQ(taken.revs, alone.revs);
    EXPECT_EQ(taken.torque, alone.torque);
    EXPECT_EQ(car->BrakeInput(), 0.0f);

    // Handed back, the player's own brake and handbrake drive the car again.
    EXPECT_EQ(HoldDrive(*c, Json{{"handback", true}}), "");
    EXPECT_EQ(car->takenOverBy(), nullptr);
    AdvanceRealTime(*c, 2.0 / 60.0);
    EXPECT_EQ(car->driveInput().footbrake, -1.0f);
    EXPECT_EQ(car->AccelInput(), 0.0f);
    EXPECT_GT(car->m_Wheels[2]->brakeTorque, 1e30f);
}

}  // namespace
}  // namespace dustrun
