#include "platform/core/frame_log.h"

#include <gtest/gtest.h>

namespace dustrun {
namespace {

FrameEntry Frame(float seconds, std::initializer_list<float> parts, bool loading = false) {
    FrameEntry e;
    e.seconds = seconds;
    e.loading = loading;
    std::size_t i = 0;
    for (float p : parts) e.parts[i++] = p;
    return e;
}

// The slow frames keep their place in the run, and a frame is loading when it says so or spent
// time loading a scene; one of exactly the limit is not slow.
TEST(FrameLog, PicksTheFramesOverTheLimitAndTellsLoadingFromPlay) {
    FrameLog log({"physics", "load", "swap"});
    log.Push(Frame(0.016f, {0.002f, 0.0f, 0.010f}));
    log.Push(Frame(0.300f, {0.001f, 0.0f, 0.010f}, true));  // warmed a scene
    log.Push(Frame(0.040f, {0.002f, 0.0f, 0.030f}));
    log.Push(Frame(0.03125f, {0.002f, 0.0f, 0.020f}));  // exactly the limit
    log.Push(Frame(0.250f, {0.002f, 0.230f, 0.010f}));  // switched scenes
    const std::vector<SlowFrame> slow = log.Slower(0.03125, log.PartIndex("load"));
    ASSERT_EQ(slow.size(), 3u);
    EXPECT_EQ(slow[0].index, 1);
    EXPECT_TRUE(slow[0].loading);
    EXPECT_EQ(slow[1].index, 2);
    EXPECT_FALSE(slow[1].loading);
    EXPECT_EQ(slow[2].index, 4);
    EXPECT_TRUE(slow[2].loading);
    EXPECT_FALSE(log.Slower(0.03125, -1)[2].loading) << "no load part named: only the flag";
    EXPECT_EQ(log.PartIndex("nothing"), -1);

    const std::string line = log.Describe(slow[2], 0.005);
    EXPECT_NE(line.find("frame 4 "), std::string::npos) << line;
    EXPECT_NE(line.find("loading): 250.0 ms: load 230.0, swap 10.0; 0 physics steps"),
              std::string::npos)
        << "longest part first, the small ones left out: " << line;
}

TEST(FrameLog, RefusesMorePartsThanAFrameKeeps) {
    EXPECT_THROW(FrameLog(std::vector<std::string>(FrameEntry::kMaxParts + 1, "p")),
                 std::invalid_argument);
}

}  // namespace
}  // namespace dustrun
