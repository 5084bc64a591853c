// Each mode of `dustrun race --autopilot` does what the mode is for: the races finish with a
// place, the rally reaches every checkpoint in time with a mid-catalogue car, free roam drives
// a whole lap of its loop, the drift run is paid drifts; and a car that stands still is said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/race_run.h"

namespace dustrun {
namespace {

constexpr int kMidCatalogueCar = 9;

RaceRun Race(const std::string& mode, double roamSeconds = 60.0, std::vector<std::string> sets = {},
             bool exitToMenu = false, double maxSeconds = 600.0) {
    RaceOptions o;
    o.maxSeconds = maxSeconds;
    o.mode = mode;
    o.car = kMidCatalogueCar;
    o.autopilot = true;
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    o.roamSeconds = roamSeconds;
    o.sets = std::move(sets);
    o.exitToMenu = exitToMenu;
    return RunRaceForEvents(o);
}

TEST(RaceSmoke, SingleLapRaceFinishesWithAPlaceAndExitKeepsTheGameClock) {
    const RaceRun run = Race("race", 60.0, {}, true);
    ASSERT_EQ(run.code, 0) << run.errors;
    const Json finish = run.Last("finish");
    ASSERT_TRUE(finish.contains("place"));
    EXPECT_GE(finish["place"].get<int>(), 1);
    EXPECT_LE(finish["place"].get<int>(), 2);
    EXPECT_TRUE(run.All("stood still").empty());
    // Leaving for the menu: the last events keep the time the race reached, not the menu's.
    const double ended = finish["time"].get<double>();
    EXPECT_GT(ended, 30.0);
    EXPECT_EQ(run.Last("left")["scene"], 0);
    EXPECT_DOUBLE_EQ(run.Last("left")["time"].get<double>(), ended);
    EXPECT_DOUBLE_EQ(run.Last("money")["time"].get<double>(), ended);
}

TEST(RaceSmoke, LapRaceFinishesWithAPlaceAndReportsTheLivePositionEachLap) {
    const RaceRun run = Race("lap");
    ASSERT_EQ(run.code, 0) << run.errors;
    const auto laps = run.All("lap");
    ASSERT_EQ(laps.size(), 3u);
    const int field = 6;  // five opponents and the player
    for (const Json& lap : laps) {
        EXPECT_GE(lap["position"].get<int>(), 1) << lap.dump();
        EXPECT_LE(lap["position"].get<int>(), field) << lap.dump();
    }
    // Those home before the player are ahead in the live order too.
    EXPECT_GE(laps.back()["position"].get<int>(), laps.back()["place"].get<int>());
    const Json finish = run.Last("finish");
    ASSERT_TRUE(finish.contains("place"));
    EXPECT_EQ(finish["place"], laps.back()["place"]);
}

TEST(RaceSmoke, RallyReachesEveryCheckpointInTime) {
    const RaceRun run = Race("rally");
    ASSERT_EQ(run.code, 0) << run.errors;
    const Json last = run.Last("checkpoint");
    ASSERT_FALSE(last.is_null());
    EXPECT_EQ(last["passed"], last["of"]);
    EXPECT_EQ(run.Last("decided")["result"], "in time");
}

TEST(RaceSmoke, FreeRoamDrivesAWholeLapOfItsLoop) {
    const RaceRun run = Race("freeroam", 150.0);
    ASSERT_EQ(run.code, 0) << run.errors;
    EXPECT_GE(run.All("loop").size(), 1u);
    EXPECT_GE(run.Last("summary")["loops"].get<int>(), 1);
    EXPECT_TRUE(run.All("stood still").empty());
}

TEST(RaceSmoke, DriftRunIsPaidAtLeastThreeDrifts) {
    const RaceRun run = Race("drift", 60.0);
    ASSERT_EQ(run.code, 0) << run.errors;
    EXPECT_GE(run.All("drift paid").size(), 3u);
    EXPECT_TRUE(run.All("stood still").empty());
}

TEST(RaceSmoke, AStuckAutopilotPressesResetAndAStandStillIsStillSaid) {
    // A top speed of 0 holds the car where it stands from "Go!" on.
    const RaceRun run = Race("race", 60.0, {"PlayerCar:CarController.m_Topspeed=0"}, false, 40.0);
    EXPECT_EQ(run.code, 1);
    const auto resets = run.All("reset");
    ASSERT_GE(resets.size(), 2u) << "every few seconds while it stands";
    EXPECT_EQ(resets.front()["count"], 1);
    EXPECT_EQ(run.All("stood still").size(), 1u) << "going back to a checkpoint is no driving";
}

TEST(RaceSmoke, ACarThatStandsStillIsSaidAndFailsTheRun) {
    const RaceRun run = Race("freeroam", 15.0, {"PlayerCar:CarController.drivable=false"});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.All("stood still").size(), 1u) << "once per stand-still";
    EXPECT_NE(run.errors.find("stood still"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace dustrun
