// The speed plan along a route: a bend's speed from its radius and the grip, the braking run-up
// before it, and no limit without grip.
#include "ai/route_speed_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/ai_rig.h"

namespace dustrun {
namespace {

// A smooth circle of `radius` m through 24 waypoints.
WaypointCircuit& Ring(test::AiScene& s, float radius) {
    std::vector<Vec3> points;
    for (int k = 0; k < 24; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 24.0f;
        points.push_back(Vec3(std::sin(a) * radius, 0.0f, std::cos(a) * radius));
    }
    return s.Circuit(points);
}

TEST(RouteSpeedPlan, ABendIsTakenAtTheSpeedItsGripHolds) {
    for (float radius : {20.0f, 60.0f}) {
        test::AiScene s;
        RouteSpeedPlan plan;
        plan.Build(Ring(s, radius), 10.0f, 8.0f);
        ASSERT_FALSE(plan.empty());
        const float expected = std::sqrt(10.0f * radius);  // v² = a r
        for (float d : {0.0f, 33.0f, 101.0f, -7.0f})
            EXPECT_NEAR(plan.SpeedAt(d), expected, expected * 0.05f) << radius << " m, at " << d;
    }
}

TEST(RouteSpeedPlan, BrakesInTimeForTheBendAfterAStraight) {
    // A long thin loop: two 400 m straights joined by tight ends 20 m across.
    test::AiScene s;
    WaypointCircuit& route = s.Circuit({{0, 0, 0},
                                        {0, 0, 100},
                                        {0, 0, 200},
                                        {0, 0, 300},
                                        {0, 0, 400},
                                        {10, 0, 410},
                                        {20, 0, 400},
                                        {20, 0, 300},
                                        {20, 0, 200},
                                        {20, 0, 100},
                                        {20, 0, 0},
                                        {10, 0, -10}});
    RouteSpeedPlan plan;
    const float braking = 6.0f;  // m/s²
    plan.Build(route, 9.0f, braking);
    const float bend = plan.SpeedAt(405.0f);  // m/s at the far end's apex
    EXPECT_LT(bend, 15.0f);
    // Up the first straight the allowed speed falls toward the far end as v² = v_bend² + 2 a d
    // would have it, with d the metres left to the bend; mid-straight it is far above the bend's.
    for (float d : {100.0f, 200.0f, 300.0f}) {
        const float left = 405.0f - d;
        EXPECT_NEAR(plan.SpeedAt(d), std::sqrt(bend * bend + 2.0f * braking * left),
                    plan.SpeedAt(d) * 0.12f)
            << "at " << d << " m";
    }
    EXPECT_GT(plan.SpeedAt(200.0f), 3.0f * bend);
    EXPECT_GT(plan.SpeedAt(200.0f), plan.SpeedAt(300.0f)) << "slowing toward the bend";
}

TEST(RouteSpeedPlan, NoGripMeansNoPlan) {
    test::AiScene s;
    WaypointCircuit& ring = Ring(s, 30.0f);
    for (auto [corner, braking] : {std::pair{0.0f, 8.0f}, {10.0f, 0.0f}}) {
        RouteSpeedPlan plan;
        plan.Build(ring, corner, braking);
        EXPECT_TRUE(plan.empty());
        EXPECT_GT(plan.SpeedAt(10.0f), 1e6f);
    }
}

}  // namespace
}  // namespace dustrun
