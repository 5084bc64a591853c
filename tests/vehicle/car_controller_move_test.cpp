// What one call of Move does to the wheels and the controller's values, checked right after the
// call (before the physics step reacts). Speeds are set on the body directly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicle/car_rig.h"

namespace dustrun {
namespace {

using test::CarRig;

// Sets the car's velocity to `mph` at `degrees` to the right of its heading.
void SetMotion(CarRig& rig, float mph, float degrees) {
    Vec3 dir = AngleAxis(degrees, Vec3(0, 1, 0)) * rig.car().transform().forward();
    rig.body().SetVelocity(dir * (mph / kMphPerMetrePerSecond));
}

TEST(CarControllerMove, ClampsTheInputs) {
    const struct {
        float steering, accel, footbrake, handbrake;
        float steerUnits, accelInput, brakeInput, handbrakeShare;
    } cases[] = {
        {35, 0.5f, 0, 0, 25, 0.5f, 0, 0}, {-35, 0, 0, 0, -25, 0, 0, 0},
        {12, 2, 0, 0, 12, 1, 0, 0},       {0, -1, -1, 0, 0, 0, 1, 0},
        {0, 0, 1, 0, 0, 0, 0, 0},  // a positive foot brake counts as none
        {0, 0, -0.5f, 0, 0, 0, 0.5f, 0},  {0, 0, -3, 2, 0, 0, 1, 1},
        {0, 0, 0, 0.5f, 0, 0, 0, 0.5f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "steer " << k.steering << " accel " << k.accel << " brake " << k.footbrake
                     << " handbrake " << k.handbrake);
        CarRig rig;
        CarController& c = rig.car();
        c.Move(k.steering, k.accel, k.footbrake, k.handbrake);
        float steer = k.steerUnits * c.m_MaximumSteerAngle;
        EXPECT_FLOAT_EQ(c.CurrentSteerAngle(), steer);
        EXPECT_FLOAT_EQ(rig.wheel(0).steerAngle, steer);
        EXPECT_FLOAT_EQ(rig.wheel(1).steerAngle, steer);
        EXPECT_FLOAT_EQ(rig.wheel(2).steerAngle, 0);
        EXPECT_FLOAT_EQ(c.AccelInput(), k.accelInput);
        EXPECT_FLOAT_EQ(c.BrakeInput(), k.brakeInput);
        if (k.handbrakeShare > 0) {
            EXPECT_FLOAT_EQ(rig.wheel(3).brakeTorque, k.handbrakeShare * c.maxHandbrakeTorque());
        }
    }
}

TEST(CarControllerMove, FootBrakeBrakesWhenMovingForwardAndReversesOtherwise) {
    const struct {
        float mph, degrees;  // motion relative to the heading
        float footbrake;
        bool reverses;  // else: brakes with m_BrakeTorque x amount
    } cases[] = {
        {0, 0, -1, true},                           // standing
        {4, 0, -1, true},                           // slow
        {6, 0, -1, false},                          // moving forward
        {6, 0, -0.5f, false}, {20, 45, -1, false},  // drifting, still mostly forward
        {20, 50, -1, true},                         // sliding sideways: the brake reverses
        {20, 120, -1, true},  {20, 180, -1, true},  // rolling backward
        {20, 0, 1, false},                          // no brake: brake torque 0
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.mph << " mph at " << k.degrees << " deg, brake " << k.footbrake);
        CarRig rig;
        CarController& c = rig.car();
        SetMotion(rig, k.mph, k.degrees);
        c.Move(0, 0, k.footbrake, 0);
        float amount = std::max(0.0f, -k.footbrake);
        for (int i = 0; i < 4; ++i) {
            if (k.reverses) {
                EXPECT_FLOAT_EQ(rig.wheel(i).brakeTorque, 0) << i;
                EXPECT_FLOAT_EQ(rig.wheel(i).motorTorque, -c.m_ReverseTorque * amount) << i;
            } else {
                EXPECT_FLOAT_EQ(rig.wheel(i).brakeTorque, c.m_BrakeTorque * amount) << i;
                EXPECT_FLOAT_EQ(rig.wheel(i).motorTorque, 0) << i;
            }
        }
    }
}

TEST(CarControllerMove, DriveTypePutsThrustAndReverseOnItsWheels) {
    const struct {
        CarDriveType type;
        bool driven[4];
        float share;  // of m_CurrentTorque per driven wheel
    } cases[] = {
        {CarDriveType::FourWheelDrive, {true, true, true, true}, 0.25f},
        {CarDriveType::FrontWheelDrive, {true, true, false, false}, 0.5f},
        {CarDriveType::RearWheelDrive, {false, false, true, true}, 0.5f},
        {static_cast<CarDriveType>(7), {false, false, false, false}, 0.0f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        CarRig rig([&](CarController& c) { c.m_CarDriveType = k.type; });
        CarController& c = rig.car();
        for (int i = 0; i < 4; ++i) rig.wheel(i).motorTorque = 11;  // marks an untouched wheel
        float torque = c.currentTorque();
        c.Move(0, 0.8f, 0, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(rig.wheel(i).motorTorque, k.driven[i] ? 0.8f * torque * k.share : 11)
                << i;

        for (int i = 0; i < 4; ++i) rig.wheel(i).motorTorque = 11;
        c.Move(0, 0, -1, 0);  // standing: reverse
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(rig.wheel(i).motorTorque, k.driven[i] ? -c.m_ReverseTorque : 11) << i;
            EXPECT_FLOAT_EQ(rig.wheel(i).brakeTorque, 0) << i;
        }
    }
}

TEST(CarControllerMove, HandbrakeLocksTheRearWheelsUntilDrivingOnOrBraking) {
    CarRig rig;
    CarController& c = rig.car();
    const float locked = std::numeric_limits<float>::max();
    c.Move(0, 0, 0, 1);
    EXPECT_EQ(rig.wheel(2).brakeTorque, locked);
    EXPECT_EQ(rig.wheel(3).brakeTorque, locked);
    EXPECT_EQ(rig.wheel(0).brakeTorque, 0);

    // Released below 5 mph with no foot brake: the rear wheels stay locked, under the throttle
    // too while the engine does not drive them.
    SetMotion(rig, 3, 0);
    c.Move(0, 0, 0, 0);
    EXPECT_EQ(rig.wheel(2).brakeTorque, locked);
    c.m_CarDriveType = CarDriveType::FrontWheelDrive;
    c.Move(0, 0.5f, 0, 0);
    EXPECT_EQ(rig.wheel(2).brakeTorque, locked);
    EXPECT_EQ(rig.wheel(3).brakeTorque, locked);

    // The throttle frees a locked wheel that the engine drives.
    c.m_CarDriveType = CarDriveType::FourWheelDrive;
    c.Move(0, 0.5f, 0, 0);
    EXPECT_EQ(rig.wheel(2).brakeTorque, 0);
    EXPECT_EQ(rig.wheel(3).brakeTorque, 0);
    c.Move(0, 0, 0, 1);

    // Faster than 5 mph moving forward: the unpressed foot brake sets them to 0.
    SetMotion(rig, 8, 0);
    c.Move(0, 0, 0, 0);
    EXPECT_EQ(rig.wheel(2).brakeTorque, 0);

    // Locked again, then the foot brake at a standstill (reversing) frees them too.
    c.Move(0, 0, 0, 1);
    SetMotion(rig, 0, 0);
    c.Move(0, 0, -1, 0);
    EXPECT_EQ(rig.wheel(2).brakeTorque, 0);
    EXPECT_EQ(rig.wheel(3).brakeTorque, 0);
}

TEST(CarControllerMove, NotDrivableChangesNothing) {
    CarRig rig;
    CarController& c = rig.car();
    rig.Run({10, 1, 0, 0}, 1.0f);
    c.drivable = false;
    struct Snapshot {
        float motor[4], brake[4], steer[4];
        Vec3 mesh[4];
        float accel, brakeIn, revs, steerAngle, torque, gearFactor;
        int gear;
    };
    auto take = [&] {
        Snapshot s{};
        for (int i = 0; i < 4; ++i) {
            s.motor[i] = rig.wheel(i).motorTorque;
            s.brake[i] = rig.wheel(i).brakeTorque;
            s.steer[i] = rig.wheel(i).steerAngle;
            s.mesh[i] = c.m_WheelMeshes[i]->transform().localPosition;  // on the car
        }
        s.accel = c.AccelInput();
        s.brakeIn = c.BrakeInput();
        s.revs = c.Revs();
        s.steerAngle = c.CurrentSteerAngle();
        s.torque = c.currentTorque();
        s.gearFactor = c.gearFactor();
        s.gear = c.gearNum();
        return s;
    };
    Snapshot before = take();
    for (int step = 0; step < 10; ++step) rig.Step({-25, 0, -1, 1});  // the car rolls on
    Snapshot after = take();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(after.motor[i], before.motor[i]) << i;
        EXPECT_EQ(after.brake[i], before.brake[i]) << i;
        EXPECT_EQ(after.steer[i], before.steer[i]) << i;
        EXPECT_EQ(after.mesh[i], before.mesh[i]) << i;  // the meshes stop following the wheels
    }
    EXPECT_EQ(after.accel, before.accel);
    EXPECT_EQ(after.brakeIn, before.brakeIn);
    EXPECT_EQ(after.revs, before.revs);
    EXPECT_EQ(after.steerAngle, before.steerAngle);
    EXPECT_EQ(after.torque, before.torque);
    EXPECT_EQ(after.gearFactor, before.gearFactor);
    EXPECT_EQ(after.gear, before.gear);
    EXPECT_GT(c.CurrentSpeed(), 1.0f);
}

TEST(CarControllerMove, WheelMeshesFollowTheWheels) {
    CarRig rig;
    CarController& c = rig.car();
    rig.Run({15, 1, 0, 0}, 1.0f);
    c.Move(15, 1, 0, 0);
    for (int i = 0; i < 4; ++i) {
        Vec3 p;
        Quat q;
        rig.wheel(i).GetWorldPose(p, q);
        EXPECT_NEAR(glm::distance(c.m_WheelMeshes[i]->transform().position(), p), 0, 1e-4f) << i;
        EXPECT_NEAR(std::fabs(glm::dot(c.m_WheelMeshes[i]->transform().rotation(), q)), 1, 1e-5f)
            << i;
    }
}

TEST(CarControllerMove, BoostMultipliesThrustButNotReverse) {
    CarRig rig;
    CarController& c = rig.car();
    c.nosmod();
    EXPECT_FLOAT_EQ(c.nosfactor, 100);
    float torque = c.currentTorque();
    c.Move(0, 0.5f, 0, 0);
    EXPECT_FLOAT_EQ(rig.wheel(0).motorTorque, 0.5f * torque * 0.25f * 100);
    c.Move(0, 0, -1, 0);
    EXPECT_FLOAT_EQ(rig.wheel(0).motorTorque, -c.m_ReverseTorque);
    c.notnos();
    EXPECT_FLOAT_EQ(c.nosfactor, 1);
    torque = c.currentTorque();
    c.Move(0, 0.5f, 0, 0);
    EXPECT_FLOAT_EQ(rig.wheel(0).motorTorque, 0.5f * torque * 0.25f);
}

TEST(CarControllerMove, BoostLiftsTheSpeedCapAndSwitchingItOffCutsToTopSpeed) {
    CarRig rig;
    CarController& c = rig.car();
    float top = c.m_Topspeed;
    c.nosmod();
    SetMotion(rig, top * 1.5f, 0);
    c.Move(0, 0, 0, 0);
    EXPECT_NEAR(c.CurrentSpeed(), top * 1.5f, 1e-2f);
    c.notnos();
    c.Move(0, 0, 0, 0);
    EXPECT_NEAR(c.CurrentSpeed(), top, 1e-3f);
    // Direction kept.
    EXPECT_NEAR(Angle(rig.body().velocity(), c.transform().forward()), 0, 0.1f);
}

TEST(CarControllerMove, SpeedCapByUnit) {
    const struct {
        SpeedType type;
        float top, mph;  // cap in its own unit, and in mph
    } cases[] = {
        {SpeedType::MPH, 40, 40},
        {SpeedType::KPH, 60, 60 / 3.6f * kMphPerMetrePerSecond},
        {static_cast<SpeedType>(3), 40, -1},  // unknown unit: no cap
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        CarRig rig([&](CarController& c) {
            c.m_SpeedType = k.type;
            c.m_Topspeed = k.top;
        });
        SetMotion(rig, 80, 0);
        rig.car().Move(0, 0, 0, 0);
        EXPECT_NEAR(rig.car().CurrentSpeed(), k.mph < 0 ? 80 : k.mph, 1e-3f);
    }
}

TEST(CarControllerMove, ZeroOrNegativeTopSpeedStopsTheCarAndKeepsRevsFinite) {
    // A negative top speed comes from a large negative speed upgrade; it must stop the car, not
    // throw it backward at that speed.
    for (float modifier : {0.0f, -40.0f}) {
        SCOPED_TRACE(modifier);
        CarRig rig([&](CarController& c) {
            c.m_Topspeed = 0;
            c.topspeedmodifire = modifier;
        });
        CarController& c = rig.car();
        ASSERT_EQ(c.MaxSpeed(), modifier);
        c.Move(0, 1, 0, 0);
        EXPECT_EQ(c.Revs(), 0);
        SetMotion(rig, 10, 0);
        c.Move(0, 1, 0, 0);
        EXPECT_EQ(c.CurrentSpeed(), 0);
        EXPECT_TRUE(std::isfinite(c.Revs()));
        EXPECT_TRUE(std::isfinite(c.gearFactor()));
    }
}

TEST(CarControllerMove, GearsShiftOneAtATimeThroughTheSpeedBands) {
    CarRig rig([](CarController& c) { c.m_Topspeed = 100; });
    CarController& c = rig.car();
    ASSERT_EQ(CarController::NoOfGears, 5);
    int expectedUp[] = {1, 2, 3, 4, 4, 4};
    for (int g : expectedUp) {
        SetMotion(rig, 95, 0);
        c.Move(0, 0, 0, 0);
        EXPECT_EQ(c.gearNum(), g);
    }
    int expectedDown[] = {3, 2, 1, 0, 0};
    for (int g : expectedDown) {
        SetMotion(rig, 10, 0);
        c.Move(0, 0, 0, 0);
        EXPECT_EQ(c.gearNum(), g);
    }
}

TEST(CarControllerMove, RevsSettleWithinTheGearsRange) {
    const struct {
        float ratio, boundary;
        int gear;
        float revs;
    } cases[] = {
        // gear 2 of 5, halfway through its band: low 1 - 0.6^2 = 0.64, high 1
        {0.5f, 1.0f, 2, 0.82f},
        // low 0.6 x 0.64 = 0.384, high 0.6 + 0.4 x 0.4 = 0.76
        {0.5f, 0.6f, 2, 0.572f},
        {0.05f, 1.0f, 0, 0.25f},
        {1.2f, 1.0f, 4, 1.0f},  // beyond the top speed (boost): top gear, full revs
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << k.ratio << " boundary " << k.boundary);
        CarRig rig([&](CarController& c) {
            c.m_Topspeed = 100;
            c.m_RevRangeBoundary = k.boundary;
        });
        CarController& c = rig.car();
        c.nosmod();  // lets the ratio pass 1
        for (int i = 0; i < 300; ++i) {
            SetMotion(rig, k.ratio * 100, 0);
            c.Move(0, 0, 0, 0);
        }
        EXPECT_EQ(c.gearNum(), k.gear);
        EXPECT_NEAR(c.Revs(), k.revs, 1e-4f);
    }
}

}  // namespace
}  // namespace dustrun
