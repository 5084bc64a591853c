// The AI driver in the real physics: the go switch, driving to a target, lapping a circuit, and
// yielding when touching another AI car.
#include <gtest/gtest.h>

#include "ai/ai_rig.h"
#include "ai/car_ai_control.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/player_input_rig.h"

namespace dustrun {
namespace {

// The reference car, driven by the AI: steering input ±1 is ±25 degrees.
class CarAIDrive : public ::testing::Test {
  protected:
    // The rig is given the default assets because the car is cloned from a template stored there.
    CarAIDrive() : s(DUSTRUN_DEFAULT_ASSETS) {
        s.Ground();
        target = s.scene().CreateObject("Target");
        target->transform().localPosition = Vec3(0, 0, 60);
        car = s.scene().Clone(s.engine().assets().GetTemplate("templates/cars/testcar.json"),
                              Vec3(0), Quat(1, 0, 0, 0));
        car->tag = "aicar";
        controller = car->Find<CarController>();
        controller->isplayer = false;
        controller->m_MaximumSteerAngle = 25;
        controller->drivable = true;
        body = car->Find<RigidBody>();
        ai = car->Add<CarAIControl>();
        ai->m_CarController = controller;
        ai->m_Target = target;
        ai->m_Driving = true;
        // `go` is still off, so this second of settling passes without the driver moving the car.
        s.Frames(50);  // settles on its wheels
    }
    Vec3 Position() const { return car->transform().position(); }

    test::AiScene s;
    SceneObject* target = nullptr;
    SceneObject* car = nullptr;
    CarController* controller = nullptr;
    RigidBody* body = nullptr;
    CarAIControl* ai = nullptr;
};

TEST_F(CarAIDrive, GoFalseSendsNothingAndTheCarStandsStill) {
    // `m_Driving` is on and the target is 60 m ahead, so `go` is the only thing holding the car
    // back.
    Vec3 parked = Position();
    s.Frames(150);
    EXPECT_LT(glm::length(Position() - parked), 0.05f);
    EXPECT_EQ(controller->AccelInput(), 0.0f) << "Move was never called";
    EXPECT_EQ(controller->BrakeInput(), 0.0f);

    ai->go = true;
    s.Frames(20);
    EXPECT_GT(controller->AccelInput(), 0.0f) << "it pulls away on the throttle";
    s.Frames(180);
    EXPECT_GT(Position().z - parked.z, 5.0f);
}

TEST_F(CarAIDrive, SteersTowardATargetOnTheRight) {
    // The target lies 45 degrees to the right, beyond the 20 degrees at which the driver already
    // steers at full lock.
    target->transform().localPosition = Vec3(40, 0, 40);
    // Without the wander, a drift to the right can only come from steering at the target.
    ai->m_LateralWanderDistance = 0;
    ai->go = true;
    s.Frames(250);
    EXPECT_GT(Position().x, 3.0f);
}

TEST_F(CarAIDrive, StoppedDriverHoldsTheCarWithBothBrakes) {
    ai->go = true;
    s.Frames(150);
    // The car must really be moving first, or the standstill checked below would prove nothing.
    ASSERT_GT(controller->CurrentSpeed(), 5.0f);
    // Unlike `go` off, which sends nothing, `m_Driving` off with `go` on keeps sending full
    // brakes.
    ai->m_Driving = false;
    s.Frames(250);
    EXPECT_LT(controller->CurrentSpeed(), 0.5f);
    // Decide sends the foot brake as -1; the controller reports it as a positive amount.
    EXPECT_EQ(controller->BrakeInput(), 1.0f);
    EXPECT_EQ(controller->AccelInput(), 0.0f);
}

TEST_F(CarAIDrive, AsAutopilotItTakesOverThePlayersCarInThePlayersSteeringUnits) {
    // The player's car: 1 degree per steering unit, and its own driver holds the foot brake.
    controller->m_MaximumSteerAngle = 1;
    auto* own = test::AddPlayerInput(*car);
    s.Frames(1);
    // The player's brake stays held through the whole takeover, so any leak of it would show in
    // how far the car gets.
    own->brake();
    target->transform().localPosition = Vec3(40, 0, 40);
    ai->m_LateralWanderDistance = 0;
    // Scales the driver's -1 to 1 up to -25 to 25 player units, which at 1 degree per unit
    // restores the 25 degree lock.
    ai->steerUnits = 25;
    ai->go = true;
    controller->TakeOver(*ai);
    s.Frames(250);
    // Had the player's held brake reached Move too, the car would stand or back away.
    EXPECT_GT(Position().x, 3.0f) << "steered right at up to 25 degrees";
    EXPECT_GT(Position().z, 10.0f);
    EXPECT_EQ(controller->takenOverBy(), ai);

    controller->HandBack(*ai);
    s.Frames(1);
    // The brake the player has held all along takes effect again one frame after the car is handed
    // back.
    EXPECT_EQ(controller->BrakeInput(), 1.0f);
    // These inputs are static and shared by every test in the program, so a held brake would carry
    // over into the next one.
    CarUserControl::v = CarUserControl::b = CarUserControl::h = 0.0f;
}

TEST_F(CarAIDrive, LiftsOffTheThrottleWhileTheCarSlides) {
    ai->m_AccelWanderAmount = 0;
    ai->m_LateralWanderDistance = 0;
    // 15 m/s, the velocity `degrees` off the heading (+z).
    auto throttleAt = [&](float degrees) {
        const float r = glm::radians(degrees);
        body->SetVelocity(Vec3(std::sin(r), 0.0f, std::cos(r)) * 15.0f);
        // Decide is called directly with no frame in between, so it sees exactly the velocity just
        // set, and the clock stands still from one call to the next.
        return ai->Decide(s.Now()).accel;
    };
    const float gripping = throttleAt(0.0f);
    // The checks below are fractions of this value and would pass trivially if it were 0.
    ASSERT_GT(gripping, 0.2f) << "it wants to go faster";
    // The throttle is full up to 5 degrees and falls to none at 10, so 7.5 degrees leave 1 - 2.5 /
    // 5 = 0.5 of it.
    ai->slideLiftAngle = 5;
    EXPECT_NEAR(throttleAt(3.0f), gripping, 1e-3) << "within the angle: full throttle";
    EXPECT_NEAR(throttleAt(7.5f), gripping * 0.5f, gripping * 0.05f) << "half way: half";
    EXPECT_EQ(throttleAt(20.0f), 0.0f) << "at twice the angle and beyond: none";
    ai->slideLiftAngle = 0;
    EXPECT_NEAR(throttleAt(20.0f), gripping, gripping * 0.05f) << "off unless set";
}

TEST_F(CarAIDrive, FollowsTheTrackerAroundACircuit) {
    WaypointCircuit& circuit = s.Circuit({{0, 0, 0}, {0, 0, 80}, {80, 0, 80}, {80, 0, 0}}, true);
    auto* tracker = car->Add<WaypointProgressTracker>();
    tracker->cercuittofollow = &circuit;
    // The tracker moves the very object the driver aims at, and this shared target is what leads
    // the car along the route.
    tracker->target = target;
    ai->go = true;
    // With the default caution the target, some 6 m ahead, holds the car near 13 mph.
    s.Frames(1500);  // 30 s
    // The first side is 80 m long, so 120 m means 40 m into the second, matching the x > 40
    // checked next.
    EXPECT_GT(tracker->progressDistance(), 120.0f)
        << "round the first corner and well along the next side";
    EXPECT_GT(Position().x, 40.0f);
    float off = glm::length(Position() - tracker->progressPoint().position);
    EXPECT_LT(off, 3.0f) << "stays on the route";
}

// Plain boxes on the ground stand in for cars: only the contacts matter here.
class CarAIContacts : public ::testing::Test {
  protected:
    CarAIContacts() { s.Ground(); }
    SceneObject* Box(const char* name, Vec3 at, bool ai) {
        SceneObject* o = s.scene().CreateObject(name);
        // Half the box's 1.2 m height, so that it starts out resting on the ground.
        o->transform().localPosition = at + Vec3(0, 0.6f, 0);
        o->Add<RigidBody>()->mass = 1000;
        o->Add<BoxCollider>()->size = Vec3(1.8f, 1.2f, 4.2f);
        // The driver gets no controller, target or `go`: contacts are noted even by one that is
        // not driving.
        if (ai) o->Add<CarAIControl>();
        return o;
    }
    test::AiScene s;
};

TEST_F(CarAIContacts, TwoAiCarsInContactTheRearOneYieldsAndEachSteersAway) {
    SceneObject* front = Box("Front", Vec3(0), true);
    // The boxes are 4.2 m long, so centres 4.19 m apart overlap by 1 cm and touch from the start.
    // The 0.3 m to the side decides which way each one steers.
    SceneObject* rear = Box("Rear", Vec3(0.3f, 0, -4.19f), true);
    s.Frames(5);
    auto* f = front->Find<CarAIControl>();
    auto* r = rear->Find<CarAIControl>();
    // The window is renewed while the contact lasts, so it still ends a full second from now; the
    // tolerance allows for about one frame.
    EXPECT_NEAR(r->avoidOtherCarTime(), s.Now() + 1, 0.03f)
        << "one second after the last contact step";
    // Only the car that has the other ahead of it halves its speed; if both did, neither would get
    // clear of the other.
    EXPECT_FLOAT_EQ(r->avoidOtherCarSlowdown(), 0.5f);
    EXPECT_FLOAT_EQ(f->avoidOtherCarSlowdown(), 1.0f);
    EXPECT_FLOAT_EQ(r->avoidPathOffset(), 3.0f) << "the front car is on its left: go right";
    EXPECT_FLOAT_EQ(f->avoidPathOffset(), -3.0f) << "the rear car is on its right: go left";
}

TEST_F(CarAIContacts, GroundAndNonAiBodiesChangeNothing) {
    SceneObject* ai = Box("Ai", Vec3(0), true);
    // Boxes 1.8 m wide with centres 1.79 m apart do touch, so what is missing is a driver on the
    // other body, not the contact.
    Box("Player", Vec3(1.79f, 0, 0), false);
    s.Frames(5);
    // Zero means that no avoidance was ever started, although the box has also been resting on the
    // ground all this time.
    EXPECT_EQ(ai->Find<CarAIControl>()->avoidOtherCarTime(), 0.0f);
}

}  // namespace
}  // namespace dustrun
