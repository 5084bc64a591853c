// Poses between samples are interpolated; before the first and after the last they hold.
#include "replay/replay_poses.h"

#include <gtest/gtest.h>

namespace dustrun {
namespace {

TEST(ReplayPoses, InterpolatesBetweenSamplesAndHoldsAtTheEnds) {
    ReplayRun run;
    run.header.cars = 2;
    const Quat turned = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    run.keyframeSteps = {24, 49};  // 0.5 s and 1.0 s
    run.keyframePoses = {{Vec3(0.0f), Quat(1, 0, 0, 0), Vec3(0.0f)},
                         {Vec3(5.0f), Quat(1, 0, 0, 0), Vec3(0.0f)},
                         {Vec3(10.0f, 0.0f, 0.0f), turned, Vec3(2.0f)},
                         {Vec3(5.0f), Quat(1, 0, 0, 0), Vec3(0.0f)}};
    const CarPose mid = KeyframePoseAt(run, 0, 0.75);
    EXPECT_NEAR(mid.position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(mid.velocity.y, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(mid.rotation)), 45.0f, 1e-3f);
    EXPECT_EQ(KeyframePoseAt(run, 0, 0.1).position, Vec3(0.0f));
    EXPECT_EQ(KeyframePoseAt(run, 0, 99.0).position.x, 10.0f);
    EXPECT_EQ(KeyframePoseAt(run, 1, 0.75).position, Vec3(5.0f));
    EXPECT_EQ(KeyframePoseAt(run, 7, 0.75).position, Vec3(0.0f));  // no such car

    run.track = {{1, Vec3(0.0f), Quat(1, 0, 0, 0)}, {3, Vec3(0.0f, 0.0f, 4.0f), Quat(1, 0, 0, 0)}};
    EXPECT_NEAR(TrackPoseAt(run, 0.06).position.z, 2.0f, 1e-4f);  // half way from 0.04 to 0.08
}

}  // namespace
}  // namespace dustrun
