// The wheel model on a box car: standing still, holding on a slope, speed over rough ground,
// drive, brakes, slip read-outs and the pose of the visible wheel.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "physics_test_scene.h"

namespace dustrun::test {
namespace {

TEST(WheelFrictionCurve, RisesToTheExtremumFallsToTheAsymptoteThenStaysFlat) {
    const FrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    const struct {
        float slip, value;
    } cases[] = {{0, 0},       {0.2f, 0.5f}, {0.4f, 1.0f},  {0.6f, 0.75f},
                 {0.8f, 0.5f}, {3.0f, 0.5f}, {-0.2f, 0.5f}, {-3.0f, 0.5f}};
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-6f) << c.slip;
    FrictionCurve grippy = curve;
    grippy.stiffness = 2.0f;
    EXPECT_NEAR(grippy.Evaluate(0.4f), 2.0f, 1e-6f);
}

class WheelCar : public ::testing::Test {
  protected:
    void Place(float slopeDegrees = 0.0f) {
        s.Ground(slopeDegrees);
        Quat tilt = AngleAxis(slopeDegrees, Vec3(1, 0, 0));
        car = s.Car(tilt * Vec3(0, PhysicsScene::kCarRestHeight + 0.02f, 0), tilt);
    }
    Vec3 Position() { return car.body->transform().position(); }
    float ForwardSpeed() { return glm::dot(car.body->velocity(), car.root->transform().forward()); }

    PhysicsScene s;
    TestCar car;
};

TEST_F(WheelCar, ParkedCarSettlesOnItsSpringsAndStaysPut) {
    const float brakes[] = {0.0f, 500.0f};
    for (float brake : brakes) {
        PhysicsScene scene;
        scene.Ground();
        TestCar c = scene.Car(Vec3(0, PhysicsScene::kCarRestHeight + 0.05f, 0));
        c.ForEach([&](Wheel& w) { w.brakeTorque = brake; });
        scene.Run(2.0f);
        Vec3 settled = c.body->transform().position();
        float load = 0;
        c.ForEach([&](Wheel& w) {
            EXPECT_TRUE(w.isGrounded());
            load += w.lastHit().force;
        });
        EXPECT_NEAR(load, 1500.0f * 9.81f, 0.02f * 1500.0f * 9.81f);
        // Sprung weight holds the body at the spring's rest point.
        EXPECT_NEAR(settled.y, PhysicsScene::kCarRestHeight, 0.01f);
        scene.Run(10.0f);
        EXPECT_LT(glm::length(c.body->transform().position() - settled), 0.001f)
            << "brake " << brake;
        EXPECT_LT(c.body->speed(), 1e-3f);
    }
}

TEST_F(WheelCar, LockedWheelsHoldTheCarOnAFiveDegreeSlope) {
    Place(5.0f);
    car.ForEach([](Wheel& w) { w.brakeTorque = FLT_MAX; });
    s.Run(0.5f);
    Vec3 start = Position();
    s.Run(10.0f);
    EXPECT_LT(glm::length(Position() - start), 0.1f);
    car.ForEach([](Wheel& w) { EXPECT_EQ(w.rpm(), 0.0f); });
}

TEST_F(WheelCar, LockedWheelsSlideWhenPushedHarderThanTheirSlidingGrip) {
    // Rear wheels locked, front wheels driving with about 5000 N: more than the rear tyres' sliding
    // grip (half their load) and less than their peak, which a static hold would give.
    Place();
    s.Run(0.5f);
    car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = FLT_MAX;
    car.wheels[0]->motorTorque = car.wheels[1]->motorTorque = 875.0f;
    Vec3 start = Position();
    s.Run(2.0f);
    EXPECT_GT(Position().z - start.z, 0.3f);
    EXPECT_EQ(car.wheels[2]->rpm(), 0.0f);
    EXPECT_EQ(car.wheels[3]->rpm(), 0.0f);
}

TEST_F(WheelCar, FreeWheelsRollDownTheSlope) {
    Place(5.0f);
    s.Run(3.0f);
    // A tilt about +x lowers +z: the car rolls forward, downhill.
    EXPECT_GT(ForwardSpeed(), 1.5f);
    car.ForEach([](Wheel& w) { EXPECT_GT(w.rpm(), 0.0f); });
}

TEST_F(WheelCar, MotorTorqueDrivesTheCarAlongItsHeading) {
    const float torques[] = {400.0f, -400.0f};
    for (float torque : torques) {
        PhysicsScene scene;
        scene.Ground();
        TestCar c = scene.Car(Vec3(0, PhysicsScene::kCarRestHeight, 0));
        scene.Run(0.5f);
        c.ForEach([&](Wheel& w) { w.motorTorque = torque; });
        scene.Run(3.0f);
        float v = glm::dot(c.body->velocity(), Vec3(0, 0, 1));
        // 4 x 400 N·m on 0.35 m wheels push 1500 kg at about 3 m/s².
        EXPECT_NEAR(v, torque > 0 ? 8.5f : -8.5f, 1.5f) << torque;
        EXPECT_LT(std::fabs(c.body->transform().position().x), 0.1f);
        c.ForEach([&](Wheel& w) {
            float rim = w.rpm() / 60.0f * 2.0f * 3.14159265f * w.radius;
            EXPECT_NEAR(rim, v, 0.15f * std::fabs(v));
            EXPECT_GT(w.lastHit().forwardSlip * torque,
                      0.0f);  // driving wheels turn a little faster
        });
    }
}

// The slip a wheel reports is what is left once the tyre has answered the motor. A pull well
// within the grip, from rest, must not read as wheel spin: read before the tyre's answer, the
// motor's spin-up of one sub-step alone shows about 0.32 here.
TEST_F(WheelCar, APullWithinTheGripReadsLowSlipFromRest) {
    PhysicsScene scene;
    scene.Ground();
    TestCar c = scene.Car(Vec3(0, PhysicsScene::kCarRestHeight, 0));
    scene.Run(0.5f);
    c.ForEach([](Wheel& w) { w.motorTorque = 300.0f; });
    for (int step = 0; step < 50; ++step) {
        scene.Step();
        c.ForEach([&](Wheel& w) {
            EXPECT_LT(std::fabs(w.lastHit().forwardSlip), 0.1f) << "step " << step;
        });
    }
    EXPECT_GT(glm::dot(c.body->velocity(), Vec3(0, 0, 1)), 1.0f);
}

TEST_F(WheelCar, BrakesStopTheSpinWithoutEverReversingIt) {
    Place();
    s.Run(0.5f);
    car.body->SetVelocity(Vec3(0, 0, 15));
    s.Run(1.0f);  // the tyres spin the wheels up
    car.ForEach([](Wheel& w) { ASSERT_GT(w.rpm(), 300.0f); });
    car.ForEach([](Wheel& w) { w.brakeTorque = 1500.0f; });
    float farthest = Position().z;
    for (int i = 0; i < 400; ++i) {
        s.Step();
        car.ForEach([](Wheel& w) { ASSERT_GE(w.rpm(), 0.0f); });
        farthest = std::max(farthest, Position().z);
        ASSERT_GT(Position().z,
                  farthest - 0.02f);  // the body may rock back on its springs, no more
    }
    car.ForEach([](Wheel& w) { EXPECT_EQ(w.rpm(), 0.0f); });
    EXPECT_LT(car.body->speed(), 0.01f);
}

TEST_F(WheelCar, BrakeInTheAirSlowsTheSpinToZeroAndAHugeOneLocksAtOnce) {
    car = s.Car(Vec3(0, 50, 0));
    car.body->useGravity = false;
    Wheel& w = *car.wheels[0];
    Wheel& other = *car.wheels[1];
    w.motorTorque = other.motorTorque = 50.0f;
    s.Run(0.5f);
    ASSERT_FALSE(w.isGrounded());
    ASSERT_GT(w.rpm(), 100.0f);
    w.motorTorque = other.motorTorque = 0.0f;
    w.brakeTorque = 20.0f;
    other.brakeTorque = FLT_MAX;
    float last = w.rpm();
    for (int i = 0; i < 100; ++i) {
        s.Step();
        ASSERT_LE(w.rpm(), last);
        ASSERT_GE(w.rpm(), 0.0f);
        ASSERT_EQ(other.rpm(), 0.0f);
        last = w.rpm();
    }
    EXPECT_EQ(w.rpm(), 0.0f);
}

TEST_F(WheelCar, SlipReadsLowWhenRollingAndHighInASlide) {
    const struct {
        Vec3 velocity;  // m/s, car axes: x right, z forward
        float minSideways, maxSideways;
    } cases[] = {
        {{0, 0, 15}, 0.0f, 0.05f},  // rolling straight
        {{8, 0, 15}, 0.35f, 2.0f},  // a drift at 28 degrees
        {{12, 0, 0}, 0.5f, 2.0f},   // sliding sideways
        {{-12, 0, 0}, 0.5f, 2.0f},
    };
    for (const auto& c : cases) {
        PhysicsScene scene;
        scene.Ground();
        TestCar t = scene.Car(Vec3(0, PhysicsScene::kCarRestHeight, 0));
        scene.Run(0.5f);
        t.body->SetVelocity(Vec3(0, 0, c.velocity.z));
        scene.Run(0.5f);  // wheels roll at the forward speed
        t.body->SetVelocity(c.velocity);
        scene.Step();
        t.ForEach([&](Wheel& w) {
            WheelHit hit;
            ASSERT_TRUE(w.GetGroundHit(hit));
            EXPECT_GE(std::fabs(hit.sidewaysSlip), c.minSideways)
                << c.velocity.x << "," << c.velocity.z;
            EXPECT_LE(std::fabs(hit.sidewaysSlip), c.maxSideways);
            if (c.velocity.x != 0) {
                EXPECT_GT(hit.sidewaysSlip * c.velocity.x, 0.0f);  // + slides to the right
            }
            EXPECT_NEAR(glm::length(hit.sidewaysDir - Vec3(1, 0, 0)), 0.0f, 0.02f);
            EXPECT_NEAR(glm::length(hit.forwardDir - Vec3(0, 0, 1)), 0.0f, 0.02f);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
            EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
        });
    }
}

TEST_F(WheelCar, FrictionCurveChangedAtRunTimeActsOnTheNextStep) {
    const float stiffnesses[] = {1.0f, 0.0f};
    float lateralLoss[2];
    for (int i = 0; i < 2; ++i) {
        PhysicsScene scene;
        scene.Ground();
        TestCar t = scene.Car(Vec3(0, PhysicsScene::kCarRestHeight, 0));
        scene.Run(0.5f);
        t.body->SetVelocity(Vec3(10, 0, 0));
        t.ForEach([&](Wheel& w) {
            FrictionCurve side = w.sidewaysFriction;
            side.stiffness = stiffnesses[i];
            w.sidewaysFriction = side;
        });
        scene.Step(5);
        lateralLoss[i] = 10.0f - t.body->velocity().x;
    }
    EXPECT_GT(lateralLoss[0], 0.5f);   // 0.1 s of a full-grip slide sheds about 0.75 m/s
    EXPECT_LT(lateralLoss[1], 0.05f);  // no sideways grip: it keeps sliding
}

TEST_F(WheelCar, StaysAboveTheHeightfieldAtSixtyMetresPerSecond) {
    Terrain* hills = s.Hills(1000.0f, 10.0f);
    Vec3 start(0, hills->SampleHeight(Vec3(0)) + PhysicsScene::kCarRestHeight + 0.1f, -380.0f);
    start.y = hills->SampleHeight(start) + PhysicsScene::kCarRestHeight + 0.1f;
    car = s.Car(start);
    car.body->SetVelocity(Vec3(0, 0, 60));
    float lowest = 1e9f;
    int grounded = 0;
    for (int i = 0; i < 600; ++i) {  // 12 s: 700 m of hills
        s.Step();
        Vec3 p = Position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (std::fabs(p.x) > 490 || std::fabs(p.z) > 490) break;
        float clearance = p.y - hills->SampleHeight(p);
        lowest = std::min(lowest, clearance);
        ASSERT_GT(clearance, 0.2f) << "step " << i;
        car.ForEach([&](Wheel& w) {
            WheelHit hit;
            if (!w.GetGroundHit(hit)) return;
            ++grounded;
            EXPECT_NEAR(hit.point.y, hills->SampleHeight(hit.point), 0.05f);
        });
    }
    EXPECT_GT(grounded, 400);  // mostly on the ground, not flying
}

TEST_F(WheelCar, WorldPoseFollowsSuspensionSteerAndSpin) {
    Place();
    Wheel& front = *car.wheels[1];
    s.Run(1.0f);
    Vec3 p;
    Quat q;
    front.GetWorldPose(p, q);
    EXPECT_NEAR(p.y, front.radius, 0.01f);  // the tyre stands on the ground
    EXPECT_NEAR(p.x, 0.8f, 1e-3f);

    front.steerAngle = 30.0f;
    front.GetWorldPose(p, q);
    Vec3 heading = q * Vec3(0, 0, 1);
    EXPECT_NEAR(std::atan2(heading.x, heading.z), glm::radians(30.0f), 1e-3f);  // + steers right

    car.body->transform().localPosition.y += 10.0f;  // lift the car off the ground
    car.body->useGravity = false;
    s.Step();
    front.GetWorldPose(p, q);
    Vec3 mount = front.transform().position();
    EXPECT_NEAR(mount.y - p.y, front.suspensionDistance, 1e-4f);  // hanging at full travel
    EXPECT_FALSE(front.isGrounded());
    WheelHit hit;
    EXPECT_FALSE(front.GetGroundHit(hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.normal, Vec3(0.0f));
}

TEST_F(WheelCar, SameInputsGiveTheSameRun) {
    Vec3 ends[2];
    for (Vec3& end : ends) {
        PhysicsScene scene;
        scene.Hills(400.0f, 6.0f);
        TestCar t = scene.Car(Vec3(0, 8, 0));
        for (int i = 0; i < 250; ++i) {
            t.ForEach([&](Wheel& w) { w.motorTorque = 300.0f; });
            t.wheels[0]->steerAngle = t.wheels[1]->steerAngle =
                15.0f * std::sin(0.02f * static_cast<float>(i));
            scene.Step();
        }
        end = t.body->transform().position();
    }
    EXPECT_EQ(ends[0], ends[1]);
}

}  // namespace
}  // namespace dustrun::test
