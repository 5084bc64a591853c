// The route tracker: speed estimate, progress, and where it puts its target in both styles.
#include "ai/waypoint_progress_tracker.h"

#include <gtest/gtest.h>

#include "ai/ai_rig.h"
#include "platform/core/log.h"
#include "support/alloc_counter.h"

namespace dustrun {
namespace {

using test::AiScene;
using test::kSide;

// A car object carrying a tracker on the straight 100 m square.
class WaypointTracker : public ::testing::Test {
  protected:
    WaypointProgressTracker& Make(ProgressStyle style, Vec3 at = Vec3(0)) {
        circuit = &test::Square(s, false);
        car = s.scene().CreateObject("Opponent");
        car->transform().localPosition = at;
        tracker = car->Add<WaypointProgressTracker>();
        tracker->progressStyle = style;
        tracker->cercuittofollow = circuit;
        return *tracker;
    }
    Vec3 TargetPosition() const { return tracker->target->transform().position(); }
    Vec3 TargetForward() const { return tracker->target->transform().forward(); }

    AiScene s;
    WaypointCircuit* circuit = nullptr;
    SceneObject* car = nullptr;
    WaypointProgressTracker* tracker = nullptr;
};

TEST_F(WaypointTracker, StartMakesANamedTargetUnlessTheTemplateBringsOne) {
    Make(ProgressStyle::SmoothAlongRoute);
    s.Frames(1);
    ASSERT_NE(tracker->target, nullptr);
    EXPECT_EQ(tracker->target->name, "Opponent Waypoint Target");
    EXPECT_EQ(s.scene().Find("Opponent Waypoint Target"), tracker->target);
    EXPECT_EQ(tracker->circuit(), circuit);

    SceneObject* own = s.scene().CreateObject("Own target");
    SceneObject* other = s.scene().CreateObject("Other");
    auto* second = other->Add<WaypointProgressTracker>();
    second->target = own;
    second->cercuittofollow = circuit;
    s.Frames(1);
    EXPECT_EQ(second->target, own);
    EXPECT_EQ(s.scene().Find("Other Waypoint Target"), nullptr);
}

TEST_F(WaypointTracker, FirstSpeedEstimateIsTheDistanceFromTheOriginThenDecays) {
    // lastPosition starts at the origin; the car stands 5 m from it.
    Make(ProgressStyle::SmoothAlongRoute, Vec3(3, 0, 4));
    const float dt = 0.25f;
    s.Frames(1, dt);
    EXPECT_NEAR(tracker->speed(), 5.0f, 1e-4);
    s.Frames(1, dt);
    EXPECT_NEAR(tracker->speed(), 5.0f * (1 - dt), 1e-4);
    s.Frames(1, dt);
    EXPECT_NEAR(tracker->speed(), 5.0f * (1 - dt) * (1 - dt), 1e-4);
}

TEST_F(WaypointTracker, JoiningPartWayRoundStartsThereWithoutTheOriginsSpeed) {
    // On the square's second side (x = 100, running +z), 40 m along it; far from the origin.
    Make(ProgressStyle::SmoothAlongRoute, Vec3(kSide, 0, 40));
    tracker->JoinAt(kSide + 42.0f);  // before Start: taken up there
    s.Frames(1, 0.25f);
    EXPECT_NEAR(tracker->progressDistance(), kSide + 42.0f, 1e-3);
    EXPECT_NEAR(tracker->speed(), 0.0f, 1e-4) << "no jump from the origin";
    EXPECT_TRUE(test::Near(TargetPosition(), Vec3(kSide, 0, 47), 0.05f)) << "5 m on, at rest";

    tracker->JoinAt(3 * kSide + 10.0f);  // once started, at once
    EXPECT_NEAR(tracker->progressDistance(), 3 * kSide + 10.0f, 1e-3);
}

TEST_F(WaypointTracker, SpeedFollowsAMovingCar) {
    Make(ProgressStyle::SmoothAlongRoute);
    const float dt = 0.02f, v = 12.0f;  // m/s along +x, the route's first side
    auto drive = [&] {
        car->transform().localPosition += Vec3(v * dt, 0, 0);
        s.Frames(1, dt);
    };
    for (int k = 0; k < 299; ++k) drive();
    float before = tracker->progressDistance();
    drive();
    EXPECT_NEAR(tracker->speed(), v, 0.05f);
    // The target runs 5 m plus 0.1 m per m/s ahead of the progress the frame started from.
    EXPECT_NEAR(TargetPosition().x, before + 5.0f + 0.1f * tracker->speed(), 1e-3);
}

TEST_F(WaypointTracker, SmoothTargetRunsAheadAndFacesTheRouteFurtherOn) {
    Make(ProgressStyle::SmoothAlongRoute, Vec3(3, 0, 4));
    s.Frames(1, 0.25f);
    // Speed 5: the target is 5 + 0.5 m along the route, facing the route 10 + 1 m along.
    EXPECT_VEC_NEAR(TargetPosition(), Vec3(5.5f, 0, 0));
    EXPECT_VEC_NEAR(TargetForward(), Vec3(1, 0, 0));
    // The progress point was behind the car: half the gap is made up.
    EXPECT_NEAR(tracker->progressDistance(), 2.5f, 1e-4);
}

TEST_F(WaypointTracker, TargetFacesTheCornerBeforeItGetsThere) {
    Make(ProgressStyle::SmoothAlongRoute);
    tracker->lookAheadForTargetOffset = 95;  // target short of the corner at (100, 0, 0)
    tracker->lookAheadForSpeedOffset = 103;  // facing read past it
    s.Frames(1);
    EXPECT_VEC_NEAR(TargetPosition(), Vec3(95, 0, 0));
    EXPECT_VEC_NEAR(TargetForward(), Vec3(0, 0, 1));
    EXPECT_VEC_NEAR(tracker->target->transform().up(), Vec3(0, 1, 0));
}

TEST_F(WaypointTracker, ProgressClosesHalfTheGapPerFrameAndNeverGoesBack) {
    Make(ProgressStyle::SmoothAlongRoute);
    s.Frames(1);
    car->transform().localPosition = Vec3(80, 0, 0);
    float expected = 0;
    for (int k = 0; k < 5; ++k) {
        s.Frames(1);
        expected += (80 - expected) * 0.5f;
        EXPECT_NEAR(tracker->progressDistance(), expected, 1e-3) << k;
    }
    car->transform().localPosition = Vec3(10, 0, 0);  // drives backwards
    s.Frames(20);
    EXPECT_NEAR(tracker->progressDistance(), expected, 1e-3);

    // Laps accumulate; lookups wrap.
    car->transform().localPosition = Vec3(kSide, 0, 60);
    s.Frames(30);
    for (Vec3 p : {Vec3(50, 0, 100), Vec3(0, 0, 50), Vec3(1, 0, -0.5f), Vec3(30, 0, 0)}) {
        car->transform().localPosition = p;
        s.Frames(40);
    }
    EXPECT_NEAR(tracker->progressDistance(), 4 * kSide + 30, 0.01f);
    EXPECT_VEC_NEAR(tracker->progressPoint().position, Vec3(30, 0, 0), 0.01f);

    tracker->Reset();
    EXPECT_EQ(tracker->progressDistance(), 0.0f);
}

TEST_F(WaypointTracker, PointToPointHopsWaypointsWithinTheThresholdAndWraps) {
    Make(ProgressStyle::PointToPoint, Vec3(50, 0, 0));
    circuit->Waypoints()[1]->transform().localRotation = EulerDegrees(Vec3(0, 90, 0));
    s.Frames(1);
    EXPECT_VEC_NEAR(TargetPosition(), Vec3(0, 0, 0)) << "Reset puts the target on waypoint 0";
    EXPECT_EQ(tracker->progressNum(), 0);

    const struct {
        Vec3 car;
        int progressNum;
    } steps[] = {
        {{4, 0, 0}, 0},     // exactly 4 m: not below the threshold
        {{3.9f, 0, 0}, 1},  // jumps to waypoint 1
        {{3.9f, 0, 0}, 1},  // far from waypoint 1 now: stays
        {{kSide, 0, 3}, 2},     {{kSide - 1, 0, kSide}, 3},
        {{2, 0, kSide - 2}, 0},  // the last waypoint wraps to the first
    };
    for (const auto& k : steps) {
        car->transform().localPosition = k.car;
        s.Frames(1);
        EXPECT_EQ(tracker->progressNum(), k.progressNum) << k.car.x << ", " << k.car.z;
        EXPECT_VEC_NEAR(
            TargetPosition(),
            circuit->Waypoints()[static_cast<std::size_t>(k.progressNum)]->transform().position());
    }
    car->transform().localPosition = Vec3(3.9f, 0, 0);
    s.Frames(1);
    EXPECT_VEC_NEAR(TargetForward(), Vec3(1, 0, 0)) << "the target takes the waypoint's rotation";
}

TEST_F(WaypointTracker, PointToPointProgressMakesUpTheWholeGap) {
    Make(ProgressStyle::PointToPoint, Vec3(60, 0, 0));
    s.Frames(1);
    EXPECT_NEAR(tracker->progressDistance(), 60, 1e-3);
    EXPECT_EQ(tracker->speed(), 0.0f) << "this style keeps no speed estimate";
}

TEST_F(WaypointTracker, WithoutACircuitItLogsAndStandsStill) {
    Make(ProgressStyle::SmoothAlongRoute, Vec3(20, 0, 0));
    tracker->cercuittofollow = nullptr;
    DebugLog::Clear();
    s.Frames(3);
    EXPECT_TRUE(DebugLog::Contains("WaypointProgressTracker on Opponent has no circuit to follow"));
    ASSERT_NE(tracker->target, nullptr);
    EXPECT_VEC_NEAR(TargetPosition(), Vec3(0));
}

TEST_F(WaypointTracker, FrameUpdateAllocatesNothing) {
    Make(ProgressStyle::SmoothAlongRoute, Vec3(3, 0, 0));
    s.Frames(2);
    test::AllocScope scope;
    for (int k = 0; k < 100; ++k) tracker->Update();
    EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
}  // namespace dustrun
