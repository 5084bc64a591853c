#include "platform/core/frame_times.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace dustrun {
namespace {

TEST(FrameTimes, SummaryTakesNearestRanksOfEveryFrame) {
    std::vector<double> ms(100);
    for (int i = 0; i < 100; ++i) ms[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(ms.begin(), ms.end(), std::mt19937(7));
    FrameTimes times(true);
    for (double m : ms) times.Add(m / 1000.0);
    FrameTimeSummary s = times.Summarise();
    EXPECT_EQ(s.frames, 100);
    EXPECT_NEAR(s.median, 0.050, 1e-6);
    EXPECT_NEAR(s.p99, 0.099, 1e-6);
    EXPECT_NEAR(s.max, 0.100, 1e-6);

    FrameTimes one(true);
    one.Add(0.02);
    s = one.Summarise();
    EXPECT_EQ(s.frames, 1);
    EXPECT_NEAR(s.median, 0.02, 1e-6);
    EXPECT_NEAR(s.p99, 0.02, 1e-6);
    EXPECT_EQ(FrameTimes(true).Summarise().frames, 0);
    EXPECT_EQ(FrameTimes(true).Summarise().max, 0.0);
}

// A spike is a frame longer than twice the median; one of exactly twice is none.
TEST(FrameTimes, CountsSpikesAboveTwiceTheMedian) {
    FrameTimes times(true);
    for (int i = 0; i < 10; ++i) times.Add(0.010);
    times.Add(0.020);
    times.Add(0.021);
    times.Add(0.500);
    EXPECT_EQ(times.Summarise().spikes, 2);
    EXPECT_EQ(FrameTimes(true).Summarise().spikes, 0);
}

TEST(FrameTimes, RecentCoversTheLastSecondOnly) {
    FrameTimes times;
    EXPECT_EQ(times.RecentFps(), 0.0);
    for (int i = 0; i < 120; ++i) times.Add(0.010);
    times.Add(0.250);  // a hitch, more than a second before the last frame
    for (int i = 0; i < 50; ++i) times.Add(0.011);
    for (int i = 0; i < 20; ++i) times.Add(0.030);
    // Newest first until they make a second: 20 x 30 ms and 37 x 11 ms.
    EXPECT_NEAR(times.RecentMean(), (0.6 + 37 * 0.011) / 57, 1e-5);
    EXPECT_NEAR(times.RecentFps(), 57 / (0.6 + 37 * 0.011), 0.05);
    EXPECT_NEAR(times.RecentWorst(), 0.030, 1e-6);
}

TEST(FrameTimes, DescribesTheSummaryInMilliseconds) {
    EXPECT_EQ(DescribeFrameTimes({300, 0.0125, 0.0201, 0.045}),
              "frames 300, median 12.50 ms (80.0 fps), 99th percentile 20.10 ms, max 45.00 ms");
}

}  // namespace
}  // namespace dustrun
