// The reference car driven through the real physics: acceleration, speed cap, braking,
// reversing, handbrake, oversteer, traction control and the steering assistance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vehicle/car_rig.h"

namespace dustrun {
namespace {

using test::CarRig;
using test::DriveInput;

constexpr DriveInput kThrottle{0, 1, 0, 0};
constexpr DriveInput kBrake{0, 0, -1, 0};
constexpr DriveInput kCoast{0, 0, 0, 0};

TEST(CarControllerDriving, FullThrottleFromRestPasses30MphWithin10Seconds) {
    CarRig rig;
    rig.Settle();
    EXPECT_TRUE(rig.AccelerateTo(30, 10)) << "reached " << rig.car().CurrentSpeed() << " mph";
    EXPECT_GT(rig.ForwardSpeed(), 0);
    EXPECT_GT(rig.car().gearNum(), 0);
}

TEST(CarControllerDriving, SpeedCapHoldsAfterEveryStep) {
    CarRig rig([](CarController& c) { c.m_Topspeed = 40; });
    rig.Settle();
    CarController& c = rig.car();
    float highest = 0;
    for (int i = 0; i < CarRig::Steps(15); ++i) {
        c.Move(0, 1, 0, 0);
        ASSERT_LE(c.CurrentSpeed(), 40.0f + 1e-3f) << "step " << i;
        rig.scene().RunFrame(CarRig::kStep);
        highest = std::max(highest, c.CurrentSpeed());
    }
    EXPECT_GT(highest, 39.5f);  // it does get there
    EXPECT_LT(highest, 41.0f);  // one step of acceleration past the cap at most
}

TEST(CarControllerDriving, BrakingFrom50MphStopsWithoutReversing) {
    CarRig rig;
    rig.Settle();
    ASSERT_TRUE(rig.AccelerateTo(50, 20));
    Vec3 start = rig.car().transform().position();
    // Brake down to walking pace, then let go: the brake torque of the last braking step holds.
    ASSERT_TRUE(rig.RunUntil(kBrake, 10, [&] { return rig.car().CurrentSpeed() <= 5; }));
    float slowest = 1e9f;
    for (int i = 0; i < CarRig::Steps(3); ++i) {
        rig.Step(kCoast);
        slowest = std::min(slowest, rig.ForwardSpeed());
    }
    float distance = glm::distance(rig.car().transform().position(), start);
    EXPECT_GT(distance, 15.0f);
    EXPECT_LT(distance, 70.0f);
    EXPECT_LT(rig.car().CurrentSpeed(), 0.5f);
    EXPECT_GT(slowest, -0.05f) << "rolled backward";
}

TEST(CarControllerDriving, BrakeAtStandstillReverses) {
    CarRig rig;
    rig.Settle();
    rig.Run(kBrake, 3);
    EXPECT_LT(rig.ForwardSpeed(), -1.0f);
    EXPECT_GT(rig.car().CurrentSpeed(), 2.0f);  // speed has no sign
    EXPECT_FLOAT_EQ(rig.car().BrakeInput(), 1);
}

TEST(CarControllerDriving, EachDriveTypeDrivesAndReversesOnItsWheels) {
    const CarDriveType types[] = {CarDriveType::FrontWheelDrive, CarDriveType::RearWheelDrive,
                                  CarDriveType::FourWheelDrive};
    for (CarDriveType type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        CarRig rig([&](CarController& c) { c.m_CarDriveType = type; });
        rig.Settle();
        rig.Run(kThrottle, 2);
        EXPECT_GT(rig.ForwardSpeed(), 3.0f);
        CarRig back([&](CarController& c) { c.m_CarDriveType = type; });
        back.Settle();
        back.Run(kBrake, 3);
        EXPECT_LT(back.ForwardSpeed(), -1.0f);
    }
}

TEST(CarControllerDriving, HandbrakeLocksTheRearWheels) {
    CarRig rig;
    rig.Settle();
    ASSERT_TRUE(rig.AccelerateTo(30));
    rig.Run({0, 0, 0, 1}, 0.3f);
    EXPECT_NEAR(rig.wheel(2).rpm(), 0, 1);
    EXPECT_NEAR(rig.wheel(3).rpm(), 0, 1);
    EXPECT_GT(rig.wheel(0).rpm(), 100);  // the front wheels roll on
    EXPECT_GT(rig.car().CurrentSpeed(), 10);
}

TEST(CarControllerDriving, HardTurnWithLowRearGripSlidesTheRear) {
    const struct {
        float rearGrip;  // sideways stiffness of wheels 2 and 3
        bool slides;     // rear sideways slip above 0.3
    } cases[] = {{1.0f, false}, {0.35f, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rearGrip);
        CarRig rig([&](CarController& c) {
            for (int i = 2; i < 4; ++i) c.m_Wheels[i]->sidewaysFriction.stiffness = k.rearGrip;
        });
        rig.Settle();
        ASSERT_TRUE(rig.AccelerateTo(40));
        float rearSlip = 0;
        for (int i = 0; i < CarRig::Steps(1.5f); ++i) {
            rig.Step({25, 0, 0, 0});  // full lock, off the throttle
            for (int w = 2; w < 4; ++w) {
                WheelHit hit;
                if (rig.wheel(w).GetGroundHit(hit))
                    rearSlip = std::max(rearSlip, std::fabs(hit.sidewaysSlip));
            }
        }
        EXPECT_EQ(rearSlip > 0.3f, k.slides) << "rear slip " << rearSlip;
    }
}

TEST(CarControllerDriving, TractionControlCutsSpinningWheelsToZeroAndRecovers) {
    // Almost no grip: the driven wheels spin whatever the torque.
    CarRig rig([](CarController& c) { c.tractionmodifire = -0.97f; });
    rig.Settle();
    CarController& c = rig.car();
    const float decrement = 10 * c.m_TractionControl;
    float lowest = c.currentTorque();
    for (int i = 0; i < CarRig::Steps(6); ++i) {
        rig.Step(kThrottle);
        lowest = std::min(lowest, c.currentTorque());
        ASSERT_GE(c.currentTorque(), -decrement) << "step " << i;  // one decrement below 0 at most
    }
    EXPECT_LE(lowest, decrement);  // it got down to zero

    // Grip back: the torque climbs to the ceiling again, and no further.
    for (int i = 0; i < 4; ++i) rig.wheel(i).forwardFriction.stiffness = 1.0f;
    rig.Run(kThrottle, 3);
    EXPECT_FLOAT_EQ(c.currentTorque(), c.m_FullTorqueOverAllWheels);
}

TEST(CarControllerDriving, TractionControlRaisesTheStartTorqueToTheCeilingWhenGripping) {
    CarRig rig;
    rig.Settle();
    CarController& c = rig.car();
    ASSERT_LT(c.currentTorque(), c.m_FullTorqueOverAllWheels);
    rig.Run(kCoast, 3);
    EXPECT_FLOAT_EQ(c.currentTorque(), c.m_FullTorqueOverAllWheels);
}

// Turns the settled car to `yaw` in place, keeping its velocity.
void TurnTo(CarRig& rig, float yaw) {
    Vec3 v = rig.body().velocity();
    rig.body().Teleport(rig.car().transform().position(), EulerDegrees(Vec3(0, yaw, 0)));
    rig.body().SetVelocity(v);
}

TEST(CarControllerDriving, SteeringAssistanceTurnsTheVelocityWithTheHeading) {
    const struct {
        const char* what;
        float from, to;
        bool wheelInAir;
        float turned;       // degrees the velocity turns in the second step
        float storedAfter;  // m_OldRotation
    } cases[] = {
        {"small turn", 20, 25, false, 2.5f, 25},      {"small turn left", 20, 14, false, -3.0f, 14},
        {"across 0/360", 359, 1, false, 0, 1},        {"10 degrees or more", 20, 30, false, 0, 30},
        {"one wheel in the air", 20, 25, true, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CarRig rig([&](CarController& c) {
            c.m_SteerHelper = 0.5f;
            if (k.wheelInAir) {
                c.m_Wheels[3]->center.y += 1.0f;  // mounted too high to reach the ground
                c.m_CentreOfMassOffset = Vec3(-0.3f, 0.4f, 0.4f);  // rests on the other three
            }
        });
        rig.Settle();
        ASSERT_EQ(rig.wheel(3).isGrounded(), !k.wheelInAir);
        ASSERT_TRUE(rig.wheel(0).isGrounded());
        CarController& c = rig.car();
        TurnTo(rig, k.from);
        c.Move(0, 0, 0, 0);
        TurnTo(rig, k.to);
        Vec3 v0 = AngleAxis(k.to, Vec3(0, 1, 0)) * Vec3(0, 0, 3);
        rig.body().SetVelocity(v0);
        c.Move(0, 0, 0, 0);
        Vec3 v1 = rig.body().velocity();
        float turned = glm::degrees(std::atan2(v1.x, v1.z) - std::atan2(v0.x, v0.z));
        EXPECT_NEAR(turned, k.turned, 0.05f);
        EXPECT_NEAR(glm::length(v1), 3, 1e-4f);
        EXPECT_NEAR(c.oldRotation(), k.storedAfter, 0.05f);
    }
}

TEST(CarControllerDriving, BoostMultipliesDownforce) {
    // Measured in the air with gravity off: the only vertical force is the downforce,
    // m_Downforce x nosfactor / 50 x |v| newtons along the car's down.
    struct Drop {
        float vy, expected;  // m/s after one step
    };
    auto drop = [](bool boost) {
        CarRig rig([](CarController& c) { c.m_Topspeed = 1e6f; });
        rig.body().useGravity = false;
        rig.body().Teleport(Vec3(0, 50, 0), Quat(1, 0, 0, 0));
        rig.body().SetVelocity(Vec3(0, 0, 10));
        rig.body().SetAngularVelocity(Vec3(0));
        if (boost) rig.car().nosmod();
        rig.Step(kCoast);
        float force = rig.car().m_Downforce * rig.car().nosfactor / 50 * 10;
        return Drop{rig.body().velocity().y, -force / rig.body().mass * CarRig::kStep};
    };
    Drop plain = drop(false);
    Drop boosted = drop(true);
    EXPECT_NEAR(plain.vy, plain.expected, std::fabs(plain.expected) * 0.05f);
    EXPECT_NEAR(boosted.vy, boosted.expected, std::fabs(boosted.expected) * 0.05f);
    EXPECT_NEAR(boosted.vy / plain.vy, 100, 2);
}

}  // namespace
}  // namespace dustrun
