// The ghost's pose between keyframes, the gate timer and the splits it gives.
#include "ghost/ghost_track.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ghost/checkpoint_gates.h"
#include "ghost/ghost_splits.h"

namespace dustrun {
namespace {

// A car on a circle of radius r at speed v, keyed every `every` s: position, heading, velocity.
GhostPose OnCircle(float t, float r, float v) {
    const float a = v * t / r;
    GhostPose p;
    p.time = t;
    p.position = {r * std::sin(a), 0.0f, r - r * std::cos(a)};
    p.velocity = {v * std::cos(a), 0.0f, v * std::sin(a)};
    p.rotation = glm::angleAxis(-a + glm::half_pi<float>(), Vec3(0, 1, 0));
    return p;
}

GhostTrack Circle(float every, float seconds, bool velocities, float r = 40.0f, float v = 25.0f) {
    std::vector<GhostPose> poses;
    for (float t = 0.0f; t <= seconds + 1e-4f; t += every) poses.push_back(OnCircle(t, r, v));
    return GhostTrack(poses, velocities);
}

TEST(GhostTrack, FollowsACornerBetweenSparseKeyframes) {
    // Half-second keys through a 40 m bend at 25 m/s (about 36 degrees between keys): the pose
    // at 60 frames a second stays within a few centimetres of the true path either way.
    struct Case {
        bool velocities;
        float tolerance;  // m
    } cases[] = {{true, 0.03f}, {false, 0.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocities ? "with velocities" : "positions only");
        GhostTrack track = Circle(0.5f, 6.0f, c.velocities);
        float worst = 0.0f;
        for (float t = 0.5f; t < 5.5f; t += 1.0f / 60.0f)
            worst = std::max(
                worst, glm::distance(track.At(t).position, OnCircle(t, 40.0f, 25.0f).position));
        EXPECT_LT(worst, c.tolerance);
    }
}

TEST(GhostTrack, IsSmoothFrameToFrameAndHeldAtItsEnds) {
    GhostTrack track = Circle(0.5f, 4.0f, true);
    // Steps of 1/60 s at 25 m/s move about 0.42 m each; no step jumps at a keyframe.
    Vec3 last = track.At(0.0f).position;
    for (int f = 1; f <= 240; ++f) {
        Vec3 p = track.At(static_cast<float>(f) / 60.0f).position;
        EXPECT_NEAR(glm::distance(p, last), 25.0f / 60.0f, 0.02f) << "frame " << f;
        last = p;
    }
    EXPECT_EQ(track.At(-3.0f).position, track.poses().front().position);
    EXPECT_EQ(track.At(99.0f).position, track.poses().back().position);
    // Headings turn along the short way and stay unit length.
    const Quat q = track.At(1.25f).rotation;
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    const Quat truth = OnCircle(1.25f, 40.0f, 25.0f).rotation;
    EXPECT_GT(std::fabs(glm::dot(q, truth)), 0.999f);
}

TEST(GhostTrack, DropsKeyframesThatDoNotMoveOnInTimeAndAnEmptyTrackIsHarmless) {
    std::vector<GhostPose> poses = {OnCircle(0, 40, 25), OnCircle(0.5f, 40, 25),
                                    OnCircle(0.5f, 40, 25), OnCircle(0.2f, 40, 25),
                                    OnCircle(1.0f, 40, 25)};
    GhostTrack track(poses, false);
    EXPECT_EQ(track.poses().size(), 3u);
    EXPECT_TRUE(std::isfinite(track.At(0.75f).position.x));
    GhostTrack none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.At(1.0f).position, Vec3(0.0f));
}

// A straight road along +z with gates across it at z = 50, 100 and 150 (10 m wide).
CheckpointGates StraightGates() {
    std::vector<Gate> gates;
    for (float z : {50.0f, 100.0f, 150.0f})
        gates.push_back({{0, 1, z}, Quat(1, 0, 0, 0), {5, 2.5f, 1}});
    return CheckpointGates(gates);
}

TEST(CheckpointGates, TimesACrossingBetweenSamplesAndSkipsMissesJumpsAndRepeats) {
    CheckpointGates gates = StraightGates();
    std::vector<GatePass> passes;
    // 20 m/s from z = 0: gate 0 at 2.5 s, found between the 0.02 s samples.
    for (int i = 0; i <= 200; ++i) {
        const float t = i * 0.02f;
        gates.Sample(t, {0.0f, 0.5f, 20.0f * t}, passes);
    }
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].gate, 0);
    EXPECT_NEAR(passes[0].time, 2.5f, 1e-4f);
    // Back and forth over the same gate counts once until another is passed.
    gates.Sample(4.1f, {0.0f, 0.5f, 49.0f}, passes);
    gates.Sample(4.2f, {0.0f, 0.5f, 51.0f}, passes);
    EXPECT_EQ(passes.size(), 1u);
    // Beside the gate, or put back on the course past it, is no pass.
    gates.Sample(5.0f, {9.0f, 0.5f, 99.0f}, passes);
    gates.Sample(5.1f, {9.0f, 0.5f, 101.0f}, passes);
    gates.Sample(5.2f, {0.0f, 0.5f, 140.0f}, passes);
    gates.Sample(5.3f, {0.0f, 0.5f, 160.0f}, passes);
    EXPECT_EQ(passes.size(), 1u);
    // A round later, gate 0 counts again after another gate.
    gates.Sample(6.0f, {0.0f, 0.5f, 99.0f}, passes);
    gates.Sample(6.1f, {0.0f, 0.5f, 101.0f}, passes);
    gates.Sample(7.0f, {0.0f, 0.5f, 49.5f}, passes);
    gates.Sample(7.1f, {0.0f, 0.5f, 50.5f}, passes);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[1].gate, 1);
    EXPECT_EQ(passes[2].gate, 0);
    EXPECT_NEAR(passes[2].time, 7.05f, 1e-4f);
}

TEST(GhostSplits, GapsAgainstTheGhostsPassesOfTheSameGate) {
    // The ghost drives the straight at 20 m/s, keyed every half second; the player at 16 m/s.
    std::vector<GhostPose> keys;
    for (int i = 0; i <= 20; ++i) {
        GhostPose p;
        p.time = i * 0.5f;
        p.position = {0.0f, 0.5f, 20.0f * p.time};
        p.velocity = {0, 0, 20};
        keys.push_back(p);
    }
    GhostTrack track(keys, true);
    CheckpointGates gates = StraightGates();
    GhostSplits splits;
    splits.SetGhost(GhostPasses(track, gates, 0.02f));
    ASSERT_EQ(splits.ghost().size(), 3u);
    EXPECT_NEAR(splits.ghost()[1].time, 5.0f, 1e-3f);
    std::optional<float> first = splits.Split({0, 50.0f / 16.0f});
    ASSERT_TRUE(first);
    EXPECT_NEAR(*first, 50.0f / 16.0f - 2.5f, 1e-3f);
    EXPECT_FALSE(splits.atEnd());
    // A gate the ghost passed earlier (the player missed gate 1) still matches in order.
    std::optional<float> third = splits.Split({2, 9.0f});
    ASSERT_TRUE(third);
    EXPECT_NEAR(*third, 1.5f, 1e-3f);
    EXPECT_TRUE(splits.atEnd());
    EXPECT_FALSE(splits.Split({0, 12.0f}));
}

TEST(GhostSplits, GapTextHasItsSignAndTwoDecimals) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{1.24f, "+1.24"},    {-0.37f, "-0.37"},  {0.0f, "+0.00"},  {-0.004f, "+0.00"},
                 {12.345f, "+12.35"}, {-61.5f, "-61.50"}, {0.996f, "+1.00"}};
    for (const Case& c : cases) EXPECT_EQ(GapText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace dustrun
