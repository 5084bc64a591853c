/*
 * Pins down the conventions of the math helpers that callers depend on: how halves round, what
 * happens on degenerate input, which way angles turn, and that random numbers repeat for a seed.
 * Each test stands alone and shares no state.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

namespace dustrun {
namespace {

TEST(Math, RoundingsFollowTheirRules) {
    struct Case {
        float v;
        int nearest, up, trunc;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Truncation goes toward
    // zero, so -2.5 gives -2.
    const Case cases[] = {{2.5f, 2, 3, 2},   {3.5f, 4, 4, 3}, {-2.5f, -2, -2, -2},
                          {-0.6f, -1, 0, 0}, {7.0f, 7, 7, 7}, {0.49f, 0, 1, 0}};
    for (auto c : cases) {
        EXPECT_EQ(RoundToInt(c.v), c.nearest) << c.v;
        EXPECT_EQ(CeilToInt(c.v), c.up) << c.v;
        EXPECT_EQ(TruncToInt(c.v), c.trunc) << c.v;
    }
    EXPECT_FLOAT_EQ(RoundTo2Decimals(1.005f), 1.0f);   // the float below 1.005: no half at all
    EXPECT_FLOAT_EQ(RoundTo2Decimals(0.125f), 0.12f);  // an exact half goes to even
    EXPECT_FLOAT_EQ(RoundTo2Decimals(0.135f), 0.14f);
    EXPECT_FLOAT_EQ(RoundTo2Decimals(12.3456f), 12.35f);
}

TEST(Math, InterpolationAndWrapping) {
    EXPECT_FLOAT_EQ(Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 5), 0) << "no division by zero";
    EXPECT_FLOAT_EQ(InverseLerp(0, 10, 12), 1);
    EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(Sign(0), 1);
    EXPECT_FLOAT_EQ(Sign(-0.1f), -1);
    EXPECT_NEAR(Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90, 1e-4);
    EXPECT_NEAR(Angle(Vec3(1, 0, 0), Vec3(-1, 0, 0)), 180, 1e-4);
    // A zero vector has no direction; the angle is defined as 0.
    EXPECT_FLOAT_EQ(Angle(Vec3(0), Vec3(1, 0, 0)), 0);
}

TEST(Math, EulerAnglesRoundTripAndTurnRight) {
    Quat q = EulerDegrees(Vec3(10, 250, 30));
    Vec3 back = ToEulerDegrees(q);
    EXPECT_NEAR(back.x, 10, 1e-3);
    // Angles come back within a full positive turn: 250, not -110.
    EXPECT_NEAR(back.y, 250, 1e-3);
    EXPECT_NEAR(back.z, 30, 1e-3);
    Vec3 f = EulerDegrees(Vec3(0, 30, 0)) * Vec3(0, 0, 1);
    EXPECT_GT(f.x, 0) << "a positive yaw turns +z toward +x";
}

TEST(Math, RandomIsSeededAndInRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(-3, 5);
        EXPECT_EQ(x, b.Range(-3, 5));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 5);
        differs = differs || x != c.Range(-3, 5);
        float f = a.Value();
        // Keeps b level with a, which also drew a value, so the next Range calls still match.
        b.Value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(differs);
    // An empty range returns its bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Math, PerlinNoiseStaysInUnitRange) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        float n = PerlinNoise(i * 0.37f, i * 0.11f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.3f) << "it varies";
}

}  // namespace
}  // namespace dustrun
