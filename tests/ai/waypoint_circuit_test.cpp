// Route lookups: wrapping, smooth and straight routes, degenerate waypoint lists.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/ai_rig.h"
#include "platform/core/log.h"
#include "support/alloc_counter.h"

namespace dustrun {
namespace {

using test::AiScene;
using test::kSide;

// Points and distances hold one entry more than there are waypoints: the last repeats the first
// waypoint and carries the full loop length. They are ready before any lookup, while `Length()`
// stays 0 until the first one.
TEST(WaypointCircuit, CachesTheClosedLoopAndFixesLengthAtTheFirstQuery) {
    AiScene s;
    WaypointCircuit& c = test::Square(s, false);
    EXPECT_EQ(c.numPoints(), 4);
    ASSERT_EQ(c.points().size(), 5u);
    ASSERT_EQ(c.distances().size(), 5u);
    EXPECT_VEC_NEAR(c.points()[4], c.points()[0]);
    EXPECT_FLOAT_EQ(c.distances()[3], 3 * kSide);
    EXPECT_FLOAT_EQ(c.distances()[4], 4 * kSide) << "the closing segment is part of the loop";
    EXPECT_EQ(c.Length(), 0.0f);
    c.GetRoutePosition(1.0f);
    EXPECT_FLOAT_EQ(c.Length(), 4 * kSide);

    // Waypoints moved later are not re-read.
    c.Waypoints()[1]->transform().localPosition = Vec3(500, 0, 0);
    // Waypoint 1 now stands at x = 500, yet the route still passes x = 100, since lookups read the
    // cached points.
    EXPECT_VEC_NEAR(c.GetRoutePosition(kSide), Vec3(kSide, 0, 0));
}

// A distance is brought into the loop by subtracting whole laps, rounded down. For -3 on the 400 m
// loop that gives 397, which is 3 m short of the first waypoint on the closing side, hence (0, 0,
// 3).
TEST(WaypointCircuit, StraightRouteLiesOnTheBracketingSegmentAndWraps) {
    const struct {
        float dist;
        Vec3 expected;
    } cases[] = {
        {0, {0, 0, 0}},  // the first waypoint: fraction 1 of the closing segment
        {30, {30, 0, 0}},
        {kSide, {kSide, 0, 0}},
        {150, {kSide, 0, 50}},
        {350, {0, 0, 50}},  // the closing segment, back toward the first waypoint
        {4 * kSide, {0, 0, 0}},
        {4 * kSide + 3, {3, 0, 0}},  // Length + 3 is 3
        {-3, {0, 0, 3}},             // negative wraps from the end
        {40 * kSide + 30, {30, 0, 0}},
    };
    AiScene s;
    WaypointCircuit& c = test::Square(s, false);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dist);
        EXPECT_VEC_NEAR(c.GetRoutePosition(k.dist), k.expected);
    }
}

TEST(WaypointCircuit, SmoothRoutePassesThroughTheWaypointsAndBulgesBetween) {
    AiScene s;
    WaypointCircuit& smooth = test::Square(s, true);
    for (int k = 0; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // At k = 4 the distance is a full lap, so the expected point is waypoint 0 again.
        EXPECT_VEC_NEAR(smooth.GetRoutePosition(k * kSide),
                        smooth.points()[static_cast<std::size_t>(k) % 4]);
    }
    // Mid-segment of a uniform Catmull-Rom through a square: 1/8 of the side outward.
    EXPECT_VEC_NEAR(smooth.GetRoutePosition(150), Vec3(kSide * 1.125f, 0, 50));
    // With control points 3, 0, 1 and 2, the midpoint weights -1, 9, 9, -1 over 16 give z = (-100
    // - 100) / 16 = -12.5, outside the square.
    EXPECT_VEC_NEAR(smooth.GetRoutePosition(50), Vec3(50, 0, -kSide * 0.125f));
    EXPECT_VEC_NEAR(smooth.GetRoutePosition(50 + 4 * kSide), smooth.GetRoutePosition(50));
    // These indices are left behind by the latest lookup, here 50 m along the side from waypoint 0
    // to 1. Another lookup in between would change them.
    EXPECT_EQ(smooth.p2n(), 1);
    EXPECT_EQ(smooth.p0n(), 3) << "control points wrap around the loop";
    EXPECT_EQ(smooth.p3n(), 2);
}

// The samples keep clear of the corners. The last one, half a metre before the first waypoint,
// must still have the direction of the closing side.
TEST(WaypointCircuit, RoutePointDirectionFollowsTheRoute) {
    AiScene s;
    WaypointCircuit& c = test::Square(s, false);
    const struct {
        float dist;
        Vec3 direction;
    } cases[] = {{10, {1, 0, 0}}, {150, {0, 0, 1}}, {250, {-1, 0, 0}}, {399.5f, {0, 0, -1}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dist);
        RoutePoint p = c.GetRoutePoint(k.dist);
        EXPECT_VEC_NEAR(p.position, c.GetRoutePosition(k.dist));
        EXPECT_VEC_NEAR(p.direction, k.direction);
    }
}

// The distances run 0, 10, 10, 20. Interpolating between the two equal ones would divide zero by
// zero, so a lookup must stop before that segment or start after it.
TEST(WaypointCircuit, ZeroLengthSegmentIsNeverInterpolatedAcross) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "straight");
        AiScene s;
        // Waypoints 1 and 2 coincide.
        WaypointCircuit& c = s.Circuit({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}}, smooth);
        EXPECT_FLOAT_EQ(c.distances()[1], c.distances()[2]);
        EXPECT_VEC_NEAR(c.GetRoutePosition(10), Vec3(10, 0, 0));
        EXPECT_EQ(c.p2n(), 1) << "the scan stops at the first of the two";
        EXPECT_FLOAT_EQ(c.i(), 1.0f);
        // The lowest distance at or beyond 10.5 is 20, waypoint 3, so the segment runs from 2 to 3
        // and the point lies 0.5 m along it. The exact place is checked on the straight route
        // only, as the smooth one curves here.
        Vec3 past = c.GetRoutePosition(10.5f);
        if (!smooth) {
            EXPECT_VEC_NEAR(past, Vec3(10, 0, 0.5f));
        }
        EXPECT_EQ(c.p1n(), 2) << "just past it the segment starts at the second";
        for (float d = 0; d < c.Length(); d += 0.25f) {
            RoutePoint p = c.GetRoutePoint(d);
            ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.z)) << d;
            ASSERT_GE(c.i(), 0.0f);
            ASSERT_LE(c.i(), 1.0f);
        }
    }
}

TEST(WaypointCircuit, ALookupStartsAtTheLowestWaypointAtOrBeyondTheDistance) {
    // A long route (searched by halves), one with a repeated waypoint and one with a hole (whose
    // distances fall back to 0 and are walked): every lookup, waypoint distances included, lands
    // on the lowest waypoint at or beyond it.
    auto check = [](WaypointCircuit& c) {
        const std::vector<float>& d = c.distances();
        std::vector<float> probes = {0.0f, -1.0f, 1e9f};
        for (int k = 0; k < c.numPoints(); ++k)
            probes.insert(probes.end(), {d[k], d[k] - 0.01f, d[k] + 0.01f});
        for (float probe : probes) {
            // Must come before `Length()` is read: the first lookup sets it, and until then the
            // division below would be by zero.
            c.GetRoutePosition(probe);
            const float at = probe - std::floor(probe / c.Length()) * c.Length();
            // A plain walk from the start serves as the reference for the faster search. Past the
            // last waypoint it ends at `numPoints()`, the extra entry that closes the loop, so on
            // the 300-point ring the expected index there is 300.
            int lowest = 0;
            while (lowest < c.numPoints() && d[lowest] < at) ++lowest;
            ASSERT_EQ(c.p2n(), lowest) << probe;
        }
    };
    std::vector<Vec3> ring;
    // The last point is at 299 * 0.021 = 6.279 radians, just short of a full turn. The closing gap
    // is about 0.84 m against 4.2 m between neighbours.
    for (int k = 0; k < 300; ++k) {
        const float a = 0.021f * static_cast<float>(k);
        ring.push_back({200.0f * std::cos(a), 0.0f, 200.0f * std::sin(a)});
    }
    {
        SCOPED_TRACE("ring");
        AiScene s;
        check(s.Circuit(ring, false));
    }
    {
        SCOPED_TRACE("repeated");
        // Entries 40 and 41 now share one distance, and a search by halves could land on either;
        // the rule asks for 40.
        ring[40] = ring[41];
        AiScene s;
        check(s.Circuit(ring, false));
    }
    {
        SCOPED_TRACE("holed");
        AiScene s;
        WaypointCircuit& c =
            s.Circuit({{10, 0, 0}, {20, 0, 0}, {20, 0, 20}, {15, 0, 25}, {10, 0, 20}}, false,
                      {false, false, false, true, false});
        // The missing waypoint is number 3, but the entry before it has already dropped below
        // waypoint 1's. Distances out of order would mislead a search by halves, so this confirms
        // that the case really covers the walk.
        ASSERT_LT(c.distances()[2], c.distances()[1]) << "the hole's distances fall";
        check(c);
    }
}

TEST(WaypointCircuit, DegenerateListsGiveAStandingRouteInsteadOfACrash) {
    {
        AiScene s;
        DebugLog::Clear();
        WaypointCircuit& none = s.Circuit({}, true);
        // With no waypoint to stand on, lookups answer with the circuit's own position. It is
        // moved off the origin so that a default zero vector would not pass.
        none.transform().localPosition = Vec3(7, 0, 7);
        RoutePoint p = none.GetRoutePoint(12);
        EXPECT_TRUE(DebugLog::Contains(
            "WaypointCircuit Circuit has 0 waypoints; a route needs at least two"));
        EXPECT_VEC_NEAR(p.position, Vec3(7, 0, 7));
        EXPECT_VEC_NEAR(p.direction, Vec3(0));
        EXPECT_EQ(none.Length(), 0.0f);
    }
    {
        AiScene s;
        WaypointCircuit& one = s.Circuit({{3, 0, 4}}, false);
        EXPECT_EQ(one.numPoints(), 1);
        EXPECT_TRUE(one.points().empty()) << "nothing is cached for one waypoint";
        EXPECT_VEC_NEAR(one.GetRoutePosition(-50), Vec3(3, 0, 4));
    }
    {
        // Every waypoint in one place: a loop of length 0.
        AiScene s;
        // The three points are cached, but wrapping 5 by a length of 0 would divide by zero, and
        // there is no direction to normalise.
        WaypointCircuit& dot = s.Circuit({{2, 0, 2}, {2, 0, 2}, {2, 0, 2}}, true);
        RoutePoint p = dot.GetRoutePoint(5);
        EXPECT_VEC_NEAR(p.position, Vec3(2, 0, 2));
        EXPECT_VEC_NEAR(p.direction, Vec3(0));
    }
    {
        // A missing entry sits at the origin with distance 0; lookups stay finite.
        AiScene s;
        // The flag marks waypoint 2 as missing. The sweep below starts at -5 so that wrapping from
        // the end is covered too.
        WaypointCircuit& holed = s.Circuit({{10, 0, 0}, {20, 0, 0}, {20, 0, 20}, {10, 0, 20}},
                                           false, {false, false, true, false});
        EXPECT_VEC_NEAR(holed.points()[2], Vec3(0));
        EXPECT_EQ(holed.distances()[2], 0.0f);
        for (float d = -5; d < 100; d += 1.0f) {
            Vec3 p = holed.GetRoutePosition(d);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << d;
        }
    }
}

TEST(WaypointCircuit, CircuitBuiltInCodeTakesItsWaypointsAtTheFirstQuery) {
    AiScene s;
    SceneObject* root = s.scene().CreateObject("Circuit");
    auto* c = root->Add<WaypointCircuit>();  // wakes at once, with no waypoints yet
    c->smoothRoute = false;
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)}) {
        SceneObject* w = s.scene().CreateObject("W", &root->transform());
        w->transform().localPosition = p;
        c->waypointList.items.push_back(w);
    }
    // Nothing could be cached when the component woke, so this lookup has to gather the waypoints
    // itself. 15 m is 5 m into the second side; the closing diagonal adds the square root of 200,
    // about 14.14 m, to the 20 m of the other two.
    EXPECT_VEC_NEAR(c->GetRoutePosition(15), Vec3(10, 0, 5));
    EXPECT_EQ(c->numPoints(), 3);
    EXPECT_NEAR(c->Length(), 20 + std::sqrt(200.0f), 1e-4);
}

TEST(WaypointCircuit, LookupsAllocateNothing) {
    AiScene s;
    WaypointCircuit& c = test::Square(s, true);
    // The first lookup does one-time work, so it is made before the counting starts.
    c.GetRoutePoint(0);
    float sum = 0;
    test::AllocScope scope;
    // A thousand metres is two and a half laps, so wrapped lookups are counted as well. The sum
    // keeps the results in use.
    for (int k = 0; k < 1000; ++k) sum += c.GetRoutePoint(static_cast<float>(k)).position.x;
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_TRUE(std::isfinite(sum));
}

TEST(WaypointCircuit, DrawingSamplesTheCurveAndClosesTheLoop) {
    AiScene s;
    WaypointCircuit& c = test::Square(s, true);
    // Forty steps over 400 m put a sample every 10 m, so entry 10 falls on the corner at 100 m.
    // The starting point makes it 41 entries.
    c.editorVisualisationSubsteps = 40;
    std::vector<Vec3> line;
    c.DrawRoute(line);
    EXPECT_EQ(c.waypointList.circuit, &c);
    ASSERT_EQ(line.size(), 41u);
    EXPECT_VEC_NEAR(line[10], Vec3(kSide, 0, 0));
    EXPECT_VEC_NEAR(line.back(), Vec3(0, 0, 0));
    c.smoothRoute = false;
    // The same vector is passed again with 41 points in it; a size of 5 shows that drawing
    // replaces its contents and does not append.
    c.DrawRoute(line);
    EXPECT_EQ(line.size(), 5u) << "straight: the waypoints and the first again";
}

}  // namespace
}  // namespace dustrun
