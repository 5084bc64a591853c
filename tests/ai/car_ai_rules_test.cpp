// The AI driver's rules on explicit inputs: desired speed, throttle, steering, wander, avoidance,
// and what one step sends, on a car object without physics (the controller reads 0 mph).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/ai_rig.h"
#include "ai/car_ai_control.h"
#include "ai/waypoint_progress_tracker.h"
#include "support/alloc_counter.h"
#include "vehicle/car_controller.h"
#include "vehicle/player_input_rig.h"

namespace dustrun {
namespace {

constexpr float kMax = 100.0f;  // mph

class CarAIRules : public ::testing::Test {
  protected:
    CarAIRules() {
        car = s.scene().CreateObject("AiCar");
        controller = car->Add<CarController>();
        test::AddWheels(*controller);
        controller->m_Topspeed = kMax;
        ai = car->Add<CarAIControl>();
        ai->m_CarController = controller;
        target = s.scene().CreateObject("Target");
        target->transform().localPosition = Vec3(0, 0, 50);
        s.Frames(1);
    }
    test::AiScene s;
    SceneObject* car = nullptr;
    CarController* controller = nullptr;
    CarAIControl* ai = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(CarAIRules, DesiredSpeedByBrakeCondition) {
    using B = BrakeCondition;
    const struct {
        B condition;
        float corner, spin, distance;  // degrees, rad/s, m
        float expected;                // mph
    } cases[] = {
        {B::TargetDistance, 0, 0, 50, 52.5f},  // caution 0.5: lerp(100, 5, 0.5)
        {B::TargetDistance, 0, 0, 100, kMax},
        {B::TargetDistance, 0, 0, 400, kMax},
        {B::TargetDistance, 0, 0, 0, 5},
        {B::TargetDistance, 90, 0, 400, kMax},            // the corner does not count here
        {B::TargetDistance, 0, 1, 400, 43},               // 1 rad/s is a 30 degree caution: 0.6
        {B::TargetDistance, 0, 1, 20, 24},                // distance caution 0.8 beats spin
        {B::TargetDirectionDifference, 25, 0, 0, 52.5f},  // same as 50 m away
        {B::TargetDirectionDifference, 50, 0, 400, 5},
        {B::TargetDirectionDifference, 120, 0, 400, 5},
        {B::TargetDirectionDifference, 0, 1, 0, 43},    // spin alone, as a 30 degree corner
        {B::TargetDirectionDifference, 0, 0, 0, kMax},  // distance does not count here
        {B::NeverBrake, 120, 5, 0, kMax},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.condition) << " corner " << k.corner
                                        << " spin " << k.spin << " distance " << k.distance);
        ai->m_BrakeCondition = k.condition;
        EXPECT_NEAR(ai->DesiredSpeed(kMax, k.corner, k.spin, k.distance), k.expected, 1e-3);
    }
}

TEST_F(CarAIRules, FullCautionWantsAShareOfTheTopSpeedWithoutTheWinBonus) {
    ai->m_BrakeCondition = BrakeCondition::TargetDirectionDifference;
    const struct {
        float bonus;       // mph the level added to the top speed
        float full, half;  // mph wanted at full caution (a 50 degree corner) and at half
    } cases[] = {
        {0, 5, 52.5f},
        {60, 2, 51},      // a share of the 40 mph the car has of its own
        {-20, 5, 52.5f},  // a lap opponent's penalty leaves full caution as it was
    };
    for (const auto& k : cases) {
        controller->topspeedmodifire = k.bonus;  // as folded into kMax at start-up
        const float own = ai->OwnTopSpeed();
        EXPECT_NEAR(ai->DesiredSpeed(kMax, own, 50, 0, 0), k.full, 1e-3) << k.bonus;
        EXPECT_NEAR(ai->DesiredSpeed(kMax, own, 25, 0, 0), k.half, 1e-3) << k.bonus;
        EXPECT_NEAR(ai->DesiredSpeed(kMax, own, 0, 0, 0), kMax, 1e-3) << "straights: all of it";
    }
}

TEST_F(CarAIRules, TheRoutePlanCapsTheWantedSpeedInABend) {
    // A ring of 20 m radius, the car on it: 10 m/s² of grip holds about 14 m/s (31.6 mph).
    std::vector<Vec3> ring;
    for (int k = 0; k < 24; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 24.0f;
        ring.push_back(Vec3(std::sin(a) * 20.0f, 0.0f, std::cos(a) * 20.0f));
    }
    auto* tracker = car->Add<WaypointProgressTracker>();
    tracker->cercuittofollow = &s.Circuit(ring);
    tracker->target = target;
    s.Frames(1);
    EXPECT_GT(ai->PlannedSpeed(), 1e6f) << "no grip set: no plan";
    ai->cornerGrip = 10;
    ai->brakingGrip = 8;
    EXPECT_NEAR(ai->PlannedSpeed(), std::sqrt(200.0f) * kMphPerMetrePerSecond, 1.5f);

    ai->m_Target = target;
    ai->m_Driving = true;
    ai->m_AccelWanderAmount = 0;
    ai->m_AccelSensitivity = 0.01f;
    ai->m_LateralWanderDistance = 0;
    target->transform().localPosition = Vec3(0, 0, 400);  // no distance caution
    EXPECT_NEAR(ai->Decide(1.0f).accel, ai->PlannedSpeed() * 0.01f, 1e-3);
}

TEST_F(CarAIRules, ThrottleSaturatesAt25BelowAndBrakeAt1Above) {
    ai->m_AccelWanderAmount = 0;  // exact values first
    const struct {
        float desired, current, expected;
    } cases[] = {
        {50, 25, 1},        {50, 0, 1},   {50, 37.5f, 0.5f}, {50, 50, 0},
        {50, 50.5f, -0.5f}, {50, 51, -1}, {50, 90, -1},
    };
    for (const auto& k : cases)
        EXPECT_NEAR(ai->Throttle(k.desired, k.current, 3.0f), k.expected, 1e-5)
            << k.desired << " vs " << k.current;

    // With the default wander the throttle is scaled by 0.9 to 1.0, slowly over time.
    ai->m_AccelWanderAmount = 0.1f;
    float lo = 1, hi = 0, previous = ai->Throttle(50, 0, 0);
    for (float t = 0; t < 600; t += 0.5f) {
        float a = ai->Throttle(50, 0, t);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        EXPECT_LT(std::fabs(a - previous), 0.01f) << t;
        previous = a;
    }
    EXPECT_GE(lo, 0.9f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.02f) << "the wander moves";
}

TEST_F(CarAIRules, FullLockAt20DegreesOffTheAimPoint) {
    auto at = [](float degrees) {
        float r = glm::radians(degrees);
        return Vec3(std::sin(r), 0, std::cos(r)) * 30.0f;
    };
    const struct {
        float degrees, expected;
    } cases[] = {{0, 0},    {10, 0.5f}, {-10, -0.5f}, {20, 1},
                 {-20, -1}, {45, 1},    {179, 1},     {-179, -1}};
    for (const auto& k : cases)
        EXPECT_NEAR(ai->Steer(at(k.degrees), 0.0f), k.expected, 1e-4) << k.degrees;
    EXPECT_NEAR(ai->Steer(at(10), 60.0f), 0.5f, 1e-4) << "a speed is never negative: no sign flip";
}

TEST_F(CarAIRules, LateralWanderStaysWithin3MetresAndDiffersPerCar) {
    SceneObject* other = s.scene().CreateObject("Other");
    auto* second = other->Add<CarAIControl>();
    EXPECT_GE(ai->randomPerlin(), 0.0f);
    EXPECT_LE(ai->randomPerlin(), 100.0f);
    EXPECT_NE(ai->randomPerlin(), second->randomPerlin());
    float lo = 0, hi = 0, apart = 0;
    for (float t = 0; t < 2000; t += 1.0f) {
        float w = ai->LateralWander(t);
        lo = std::min(lo, w);
        hi = std::max(hi, w);
        apart = std::max(apart, std::fabs(w - second->LateralWander(t)));
    }
    EXPECT_GE(lo, -3.0f);
    EXPECT_LE(hi, 3.0f);
    EXPECT_LT(lo, -0.5f) << "swings to the left";
    EXPECT_GT(hi, 0.5f) << "and to the right";
    EXPECT_GT(apart, 0.5f) << "two cars do not wander alike";
}

TEST_F(CarAIRules, AvoidanceYieldsOnlyToACarAheadAndSteersAwayFromIt) {
    // This car stands at the origin facing +z.
    const struct {
        Vec3 other;
        float slowdown, offset;
    } cases[] = {
        {{1, 0, 5}, 0.5f, -3},                      // ahead on the right: slow down, go left
        {{-1, 0, 5}, 0.5f, 3},                      // ahead on the left: go right
        {{0, 0, 5}, 0.5f, -3},                      // dead ahead counts as on the right
        {{1, 0, -5}, 1, -3},                        // behind on the right: keep speed
        {{-2, 0, -5}, 1, 3},   {{4, 0, 0}, 1, -3},  // exactly abreast is not ahead
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.other.x << ", " << k.other.z);
        ai->AvoidOtherCar(k.other, 10.0f);
        EXPECT_FLOAT_EQ(ai->avoidOtherCarTime(), 11.0f);
        EXPECT_FLOAT_EQ(ai->avoidOtherCarSlowdown(), k.slowdown);
        EXPECT_FLOAT_EQ(ai->avoidPathOffset(), k.offset);
    }
}

TEST_F(CarAIRules, StepBrakesFullyWithoutTargetOrWhenNotDriving) {
    for (bool driving : {false, true}) {
        ai->m_Driving = driving;
        ai->m_Target = driving ? nullptr : target;
        DriveInput c = ai->Decide(1.0f);
        EXPECT_EQ(c.steering, 0.0f);
        EXPECT_EQ(c.accel, 0.0f);
        EXPECT_EQ(c.footbrake, -1.0f);
        EXPECT_EQ(c.handbrake, 1.0f);
    }
}

TEST_F(CarAIRules, StepDrivesTowardTheTargetAndYieldsWhileAvoiding) {
    ai->m_Target = target;
    ai->m_Driving = true;
    ai->m_AccelWanderAmount = 0;
    ai->m_AccelSensitivity = 0.01f;  // keeps the throttle off its limit
    ai->m_LateralWanderDistance = 0;
    DriveInput c = ai->Decide(5.0f);
    // 50 m away: 52.5 mph wanted from a standstill.
    EXPECT_NEAR(c.accel, 0.525f, 1e-4);
    EXPECT_EQ(c.footbrake, c.accel) << "one signed value drives and brakes";
    EXPECT_EQ(c.handbrake, 0.0f);
    EXPECT_NEAR(c.steering, 0.0f, 1e-5);

    // Touching a car ahead on the right: half speed, aim 3 m to the target's left, for 1 s.
    ai->m_LateralWanderDistance = 3;
    ai->AvoidOtherCar(Vec3(1, 0, 5), 5.0f);
    c = ai->Decide(5.5f);
    EXPECT_NEAR(c.accel, 0.2625f, 1e-4);
    EXPECT_NEAR(c.steering, std::atan2(-3.0f, 50.0f) * 57.29578f * 0.05f, 1e-4);
    ai->m_LateralWanderDistance = 0;
    c = ai->Decide(6.0f);
    EXPECT_NEAR(c.accel, 0.525f, 1e-4) << "the window has passed";
}

TEST_F(CarAIRules, StopsDrivingOnceTheTargetIsReached) {
    ai->m_Target = target;
    ai->m_Driving = true;
    ai->m_LateralWanderDistance = 0;
    ai->m_StopWhenTargetReached = true;
    ai->Decide(1.0f);
    EXPECT_TRUE(ai->m_Driving) << "50 m away";
    target->transform().localPosition = Vec3(0, 0, 1.9f);
    DriveInput c = ai->Decide(1.0f);
    EXPECT_GT(c.accel, -1.0f) << "this step still drives";
    EXPECT_FALSE(ai->m_Driving);
    c = ai->Decide(1.02f);
    EXPECT_EQ(c.footbrake, -1.0f);
    EXPECT_EQ(c.handbrake, 1.0f);
    ai->SetTarget(target);
    EXPECT_TRUE(ai->m_Driving);
}

TEST_F(CarAIRules, StepAllocatesNothing) {
    ai->m_Target = target;
    ai->m_Driving = true;
    ai->go = true;
    float sum = 0;
    test::AllocScope scope;
    for (int k = 0; k < 100; ++k) {
        sum += ai->Decide(0.02f * static_cast<float>(k)).accel;
        ai->PhysicsStep();
    }
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
}  // namespace dustrun
