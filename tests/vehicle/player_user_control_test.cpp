// The player's driver: start-up, the three steering methods and the assist, the shared pedal
// inputs, the handbrake grip and the speed readout, on the real car in a real level.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/wheel.h"
#include "platform/ui/text.h"
#include "vehicle/player_level.h"

namespace dustrun {
namespace {

using test::PlayerLevel;
using test::Profile;

// The mode stays at freeroam, where the car is not drivable at first. Tests that need it to move
// set the mode to drift themselves.
Profile WithControls(const std::string& conmode, bool assist, float sens = 3.0f) {
    Profile p;
    p.conmode = conmode;
    p.steeringassist = assist;
    p.steeringsens = sens;
    return p;
}

// The saved sensitivity of 7 is chosen to differ from the assist's standstill rate of 3, so the
// result shows which of the two was used. The wheel method is used because under Touch a step with
// both buttons up sets the target back to 0, and Load has already run one step.
TEST(PlayerStartup, AssistStartsAtTheStandstillRateOtherwiseTheSavedSensitivityStays) {
    for (bool assist : {false, true}) {
        SCOPED_TRACE(assist ? "assist" : "no assist");
        PlayerLevel level;
        level.Load(WithControls("Steering", assist, 7.0f));
        CarUserControl& in = level.input();
        EXPECT_FLOAT_EQ(in.steeringcon, assist ? 3.0f : 7.0f);
        // The start-up presses left then right: the right target is what is left.
        EXPECT_FLOAT_EQ(in.steerangle.y, assist ? 35.0f : 25.0f);
        // Both flags are set again, so the start-up presses are also released and leave no button
        // held.
        EXPECT_TRUE(in.lcenter);
        EXPECT_TRUE(in.rcenter);
    }
}

// Both loads use one PlayerLevel on purpose. Its constructor zeroes the pedals, so a second object
// would hide what carries over from one scene to the next.
TEST(PlayerStartup, ReleasesThrottleAndBrakeButKeepsAHandbrakeHeldFromTheLastLevel) {
    PlayerLevel level;
    level.Load(WithControls("Touch", false));
    level.input().accelrate();
    level.input().hbrake();
    EXPECT_EQ(CarUserControl::v, 1.0f);

    // The next level: a new car, the class's inputs carried over.
    level.Load(2);
    EXPECT_EQ(CarUserControl::v, 0.0f);
    EXPECT_EQ(CarUserControl::b, 0.0f);
    EXPECT_EQ(CarUserControl::h, 1.0f);
    // The release comes from the new car's input, yet it clears a value set through the old one,
    // since the pedals belong to the class.
    level.input().nothbrake();
    EXPECT_EQ(CarUserControl::h, 0.0f);
}

// Pressing a pedal clears the other one, while letting go clears just its own. With two thumbs on
// the screen the releases can come late and in either order, so a late release must not cancel the
// pedal pressed after it. No frame runs here: the calls change the values directly.
TEST(PlayerPedals, ThrottleAndBrakeReleaseEachOtherAndReleasingDoesNotRestore) {
    PlayerLevel level;
    level.Load(WithControls("Touch", false));
    CarUserControl& in = level.input();
    SceneObject& light = level.object("PlayerCar/BrakeLight");
    EXPECT_FALSE(light.active());

    in.accelrate();
    EXPECT_EQ(CarUserControl::v, 1.0f);
    in.brake();
    EXPECT_EQ(CarUserControl::b, -1.0f);
    EXPECT_EQ(CarUserControl::v, 0.0f);
    EXPECT_TRUE(light.active());
    in.accelrate();
    EXPECT_EQ(CarUserControl::b, 0.0f);
    EXPECT_EQ(CarUserControl::v, 1.0f);
    in.notbrake();  // the brake button lets go later: the throttle stays
    EXPECT_EQ(CarUserControl::v, 1.0f);
    EXPECT_FALSE(light.active());
    in.brake();
    // The mirrored case: the throttle is let go after the brake went down, and the brake stays at
    // -1.
    in.notaccelrate();
    EXPECT_EQ(CarUserControl::b, -1.0f);
    in.notbrake();
    EXPECT_EQ(CarUserControl::b, 0.0f);
    EXPECT_EQ(CarUserControl::v, 0.0f);
}

TEST(PlayerPedals, TheSharedInputsReachMoveOnTheNextStep) {
    PlayerLevel level;
    Profile p = WithControls("Touch", false);
    p.mode = "drift";  // drivable at once
    level.Load(p);
    level.input().accelrate();
    level.Run(0.1f);
    EXPECT_FLOAT_EQ(level.controller().AccelInput(), 1.0f);
    level.input().brake();
    level.Run(0.1f);
    // Braking has already cleared the throttle, so the car sees no acceleration. The brake is -1
    // in the shared input but reads 1 on the controller, which reports how hard it is pressed.
    EXPECT_FLOAT_EQ(level.controller().AccelInput(), 0.0f);
    EXPECT_FLOAT_EQ(level.controller().BrakeInput(), 1.0f);
    level.input().notbrake();
}

TEST(PlayerTouch, WithoutAssistATurnTargetsTwentyFiveAndReleaseCentresAtCentercon) {
    PlayerLevel level;
    level.Load(WithControls("Touch", false, 3.0f));
    CarUserControl& in = level.input();
    // The centring figures below are worked out with this rate, so another value in the car
    // template must stop the test here.
    ASSERT_FLOAT_EQ(in.centercon, 4.0f);

    in.lturn();
    EXPECT_FLOAT_EQ(in.steerangle.y, -25.0f);
    EXPECT_FLOAT_EQ(in.steeringcon, 3.0f);
    EXPECT_FALSE(in.lcenter);
    level.Run(0.02f);
    // One step covers 0.02 * 3 = 6% of the way to the target: -25 * 0.06 = -1.5 degrees.
    EXPECT_NEAR(in.turnangle.y, -25.0f * 0.02f * 3.0f, 1e-5f);  // rate steeringcon per second
    level.Run(2.0f);
    float held = in.turnangle.y;
    // The angle closes in on the target without landing on it. With 6% of the gap gone per step,
    // 101 steps leave about 0.05 degrees, hence a bound of -24 and not a test for -25.
    EXPECT_LT(held, -24.0f);

    in.lcentr();
    level.Run(0.02f);
    // Centring has its own rate of 4, so each step keeps 1 - 0.08 = 92% of the angle, whatever the
    // steering sensitivity is.
    EXPECT_NEAR(in.turnangle.y, held * (1.0f - 0.02f * 4.0f), 1e-4f);
    EXPECT_EQ(in.steerangle.y, 0.0f);
    level.Run(3.0f);
    EXPECT_NEAR(in.turnangle.y, 0.0f, 0.05f);
}

// Letting go of the newer button does not hand control back to the older one: the target stays at
// 25 while Left is held. Centring starts once both are up, and its first step takes the angle from
// about 25 to 23.
TEST(PlayerTouch, TheLatestPressWinsUntilBothButtonsAreUp) {
    PlayerLevel level;
    level.Load(WithControls("Touch", false));
    CarUserControl& in = level.input();
    in.lturn();
    level.Run(0.5f);
    in.rturn();
    EXPECT_FLOAT_EQ(in.steerangle.y, 25.0f);
    in.rcentr();  // left is still held
    level.Run(3.0f);
    EXPECT_GT(in.turnangle.y, 24.0f);
    EXPECT_FLOAT_EQ(in.steerangle.y, 25.0f);
    in.lcentr();
    level.Run(0.02f);
    EXPECT_EQ(in.steerangle.y, 0.0f);
    EXPECT_LT(in.turnangle.y, 24.0f);
}

// Comparing floats with == is intended. The edges are whole numbers that a float holds exactly,
// and SetSpeed also succeeds with a speed a hair off, which could fall into the neighbouring band.
bool IsBandEdge(float mph) {
    for (float edge : {10.0f, 30.0f, 60.0f, 80.0f, 100.0f})
        if (mph == edge) return true;
    return false;
}

// A speed on an edge belongs to the band below it: 10 mph still gives 35 degrees at rate 3, while
// 10.5 gives 30 at rate 10. Above 80 and up to 100 no band applies, so a press there changes
// neither target nor rate. One level serves all rows, as no frame runs that could alter the speed
// or centre the wheels.
TEST(PlayerTouch, AssistPicksTargetAndRateByTheSpeedAtThePress) {
    const struct {
        float mph;
        float target;  // magnitude; 0 marks "kept from the previous press"
        float rate;
    } cases[] = {
        {0.0f, 35, 3},   {10.0f, 35, 3},  {10.5f, 30, 10}, {30.0f, 30, 10},
        {45.0f, 20, 20}, {60.0f, 20, 20}, {70.0f, 10, 30}, {80.0f, 10, 30},
        {90.0f, 0, 0},   {100.0f, 0, 0},  {100.5f, 5, 40}, {120.0f, 5, 40},
    };
    PlayerLevel level;
    level.Load(WithControls("Touch", true));
    CarUserControl& in = level.input();
    for (const auto& k : cases) {
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(std::to_string(k.mph) + " mph, side " + std::to_string(side));
            // A known earlier press: right at 45 mph.
            ASSERT_TRUE(level.SetSpeed(45.0f));
            // This press leaves 20 degrees at rate 20, a known state that the rows without a band
            // must keep.
            in.rturn();
            in.rcentr();
            ASSERT_TRUE(level.SetSpeed(k.mph));
            if (IsBandEdge(k.mph)) {  // must sit on it exactly
                ASSERT_EQ(level.controller().CurrentSpeed(), k.mph);
            }
            if (side < 0)
                in.lturn();
            else
                in.rturn();
            // At 90 mph even a left press leaves the target at +20, the sign of the earlier right
            // press, so side plays no part here.
            if (k.target == 0) {
                EXPECT_FLOAT_EQ(in.steerangle.y, 20.0f);
                EXPECT_FLOAT_EQ(in.steeringcon, 20.0f);
            } else {
                EXPECT_FLOAT_EQ(in.steerangle.y, side * k.target);
                EXPECT_FLOAT_EQ(in.steeringcon, k.rate);
            }
            EXPECT_EQ(in.steerangle.x, 0.0f);
            EXPECT_EQ(in.steerangle.z, 0.0f);
            in.lcentr();
            in.rcentr();
        }
    }
}

// A press at 70 mph would give 10 degrees at rate 30. The step after the speed change must keep
// the 35 and 3 taken at 5 mph; a new speed counts from the next press on.
TEST(PlayerTouch, TheTargetIsFixedAtThePress) {
    PlayerLevel level;
    level.Load(WithControls("Touch", true));
    CarUserControl& in = level.input();
    ASSERT_TRUE(level.SetSpeed(5.0f));
    in.rturn();
    ASSERT_TRUE(level.SetSpeed(70.0f));
    // The step is called directly, not through a frame, so physics can't change the speed just
    // set.
    in.PhysicsStep();
    EXPECT_FLOAT_EQ(in.steerangle.y, 35.0f);
    EXPECT_FLOAT_EQ(in.steeringcon, 3.0f);
}

// The angle is wheel / (9 - sensitivity), then limited: 60 / 6 = 10, -100 / 4 = -25, and 300 / 6 =
// 50 is cut to 35. With the assist the limit shrinks with speed; the rows fit 350 / mph kept
// between 2 and 35, so 50 mph allows 7 and 250 mph still allows 2. The row with 30 degrees at 50
// mph shows the sensitivity in use: 30 / 6 = 5, where the saved 7 would give 15 and be cut to 7.
TEST(PlayerSteeringWheel, WheelAngleOverNineMinusSensitivityWithinTheLimit) {
    const struct {
        bool assist;
        float sens;  // unused with the assist: it starts at 3
        float mph;
        float wheel;  // degrees
        float steering;
    } cases[] = {
        {false, 3, 0, 60, 10},    {false, 3, 0, -120, -20},  {false, 3, 150, 300, 35},
        {false, 5, 0, -100, -25}, {false, 3, 0, -450, -35},  {false, 3, 0, 0, 0},
        {true, 7, 0, 300, 35},    {true, 7, 100, 300, 3.5f}, {true, 7, 100, -300, -3.5f},
        {true, 7, 50, 60, 7},     {true, 7, 50, 30, 5},      {true, 7, 175, 300, 2},
        {true, 7, 250, -300, -2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("assist " + std::to_string(k.assist) + ", " + std::to_string(k.mph) +
                     " mph, wheel " + std::to_string(k.wheel));
        PlayerLevel level;
        level.Load(WithControls("Steering", k.assist, k.sens));
        ASSERT_EQ(level.input().steering, &level.wheel());
        level.wheel().SetAngle(k.wheel);
        ASSERT_TRUE(level.SetSpeed(k.mph));
        level.input().PhysicsStep();
        EXPECT_NEAR(level.input().turnangle.y, k.steering, 1e-5f);
    }
}

// The divisor is 9 - 9 = 0. A turned wheel goes to the limit on its own side, but a centred one
// would be 0 / 0, which is not a number, so it has to come out as a plain 0.
TEST(PlayerSteeringWheel, ASensitivityOfNineSteersAtFullLockInsteadOfDividingByZero) {
    PlayerLevel level;
    level.Load(WithControls("Steering", false, 9.0f));
    for (float wheel : {-10.0f, 0.0f, 10.0f}) {
        level.wheel().SetAngle(wheel);
        level.input().PhysicsStep();
        EXPECT_EQ(level.input().turnangle.y, wheel == 0 ? 0.0f : (wheel > 0 ? 35.0f : -35.0f));
    }
}

// 1 g at sensitivity 3 gives 1 * 8 * 3 = 24; at 5 it gives 40, cut to 35. The front wheels have a
// tighter limit of their own, 25, so the last column differs from the steering wherever that is
// larger.
TEST(PlayerTilt, SidewaysTiltTimesEightTimesSensitivityClampedToThirtyFive) {
    const struct {
        float sens;
        float tilt;  // g, + right
        float steering;
        float steerAngle;  // at the front wheels after Move (the car's factor is 1)
    } cases[] = {
        {3, 1.0f, 24, 24},    {5, 1.0f, 35, 25}, {3, -0.5f, -12, -12},
        {5, -2.0f, -35, -25}, {3, 0, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("sens " + std::to_string(k.sens) + ", tilt " + std::to_string(k.tilt));
        PlayerLevel level;
        Profile p = WithControls("Tilt", false, k.sens);
        // Drift makes the car drivable from the start, so the steering can be followed all the way
        // to the front wheels.
        p.mode = "drift";
        level.Load(p);
        level.engine().input().acceleration = Vec3(k.tilt, 0.0f, -1.0f);
        level.Run(0.02f);
        EXPECT_NEAR(level.input().turnangle.y, k.steering, 1e-4f);
        EXPECT_NEAR(level.controller().CurrentSteerAngle(), k.steerAngle, 1e-4f);
    }
}

// Tilt, wheel and a turn button are all given a value at once, so if an unknown method fell back
// to any of the three, the angle would no longer be exactly zero.
TEST(PlayerSteering, AnUnknownMethodDrivesStraightWithWorkingPedals) {
    PlayerLevel level;
    Profile p = WithControls("Joystick", false);
    p.mode = "drift";
    level.Load(p);
    level.engine().input().acceleration = Vec3(1.0f, 0.0f, -1.0f);
    level.wheel().SetAngle(200.0f);
    level.input().lturn();
    level.input().accelrate();
    level.Run(1.0f);
    EXPECT_EQ(level.input().turnangle, Vec3(0.0f));
    EXPECT_GT(level.controller().CurrentSpeed(), 3.0f);
    level.input().notaccelrate();
}

TEST(PlayerHandbrake, LoosensTheTyresWhileHeldAndRestoresTheCapturedCurves) {
    PlayerLevel level;
    Profile p = WithControls("Touch", false);
    // The upgrade makes the car's grip differ from the template's. Curves captured before it was
    // applied would take the upgrade away at the first release of the handbrake.
    p.cars[0].traction = 0.3f;
    level.Load(p);
    CarUserControl& in = level.input();
    CarController& car = level.controller();
    // These are copies, not references: the handbrake changes the curves on the wheels, and the
    // old values are needed for the comparisons below.
    const FrictionCurve rear = car.m_Wheels[2]->sidewaysFriction;
    const FrictionCurve front = car.m_Wheels[0]->sidewaysFriction;
    EXPECT_FLOAT_EQ(rear.stiffness, 1.3f);  // captured after the traction upgrade
    EXPECT_FLOAT_EQ(in.fricval.stiffness, 1.3f);
    EXPECT_FLOAT_EQ(in.fricvalf.stiffness, front.stiffness);

    in.hbrake();
    EXPECT_EQ(CarUserControl::h, 1.0f);
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear. The rear loses more grip, 0.3 against
    // 0.6, and just the stiffness and the extremum slip change; the other three values must stay
    // as they were.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("wheel " + std::to_string(i));
        const FrictionCurve& now = car.m_Wheels[i]->sidewaysFriction;
        const FrictionCurve& was = i < 2 ? front : rear;
        EXPECT_FLOAT_EQ(now.stiffness, i < 2 ? 0.6f : 0.3f);
        EXPECT_FLOAT_EQ(now.extremumSlip, i < 2 ? 0.5f : 0.7f);
        EXPECT_FLOAT_EQ(now.extremumValue, was.extremumValue);
        EXPECT_FLOAT_EQ(now.asymptoteSlip, was.asymptoteSlip);
        EXPECT_FLOAT_EQ(now.asymptoteValue, was.asymptoteValue);
    }
    EXPECT_FLOAT_EQ(in.fricval.stiffness, 1.3f);  // the stored curves stay

    in.nothbrake();
    EXPECT_EQ(CarUserControl::h, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const FrictionCurve& now = car.m_Wheels[i]->sidewaysFriction;
        const FrictionCurve& was = i < 2 ? front : rear;
        // Exact equality holds because the stored curves are put back as they were. Undoing the
        // change by arithmetic could drift a little with every pull.
        EXPECT_EQ(now.stiffness, was.stiffness);
        EXPECT_EQ(now.extremumSlip, was.extremumSlip);
    }
}

// The product is cut off, not rounded: 0.58 * 1.7 = 0.986 shows 0, 0.6 * 1.7 = 1.02 shows 1, and
// 70.5 * 1.7 = 119.85 shows 119 where rounding would give 120.
TEST(PlayerSpeedReadout, ShowsTheTruncatedSpeedTimesOnePointSeven) {
    const struct {
        float mph;
        const char* shown;
    } cases[] = {{0.0f, "0"},    {0.58f, "0"},   {0.6f, "1"},
                 {10.01f, "17"}, {70.5f, "119"}, {100.0f, "170"}};
    PlayerLevel level;
    level.Load(WithControls("Touch", false));
    Text& label = *level.object("PlayerCar/CarPanel/Speed").Find<Text>();
    for (const auto& k : cases) {
        ASSERT_TRUE(level.SetSpeed(k.mph));
        // Stepping the input alone refreshes the label before drag or the tyres can change the
        // speed just set.
        level.input().PhysicsStep();
        EXPECT_EQ(label.text, k.shown) << k.mph << " mph";
    }
}

}  // namespace
}  // namespace dustrun
