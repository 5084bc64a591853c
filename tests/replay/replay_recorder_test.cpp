// What a recorded level keeps: `dustrun race --record` writes the run with its start state,
// every step's input and the keyframes; the profile keeps the last run of the mode and the best
// finished one as the ghost, which only a faster finish replaces.
#include "replay/replay_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/race_command.h"

namespace dustrun {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes that run at the same time out of each other's
// folders. Whatever an earlier run left under the same name is removed before the folder is made,
// so a test always starts with an empty one.
struct Folder {
    fs::path path;
    explicit Folder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

// Plays a whole rally on autopilot inside the test's process. A failed run is reported with its
// error text but doesn't stop the caller, so the checks that follow still run.
int Rally(const fs::path& profile, const fs::path& record,
          const std::vector<std::string>& sets = {}) {
    RaceOptions o;
    o.mode = "rally";
    o.car = 9;
    o.autopilot = true;
    o.json = true;
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    o.saveFolder = profile;
    o.record = record;
    o.sets = sets;
    std::ostringstream out, err;
    const int code = RunRace(o, out, err);
    EXPECT_EQ(code, 0) << err.str();
    return code;
}

// A file that can't be read counts as a failure and yields an empty run, so callers can go on
// comparing fields without testing an optional first.
ReplayRun Read(const fs::path& file) {
    std::string error;
    auto run = ReadReplayFile(file, error);
    EXPECT_TRUE(run) << error;
    return run ? *run : ReplayRun{};
}

TEST(ReplayRecorder, KeepsTheRunItsStartAndItsKeyframes) {
    Folder dir("dustrun-recorder-test-run");
    Rally(dir.path / "profile", dir.path / "run.dsr");
    const ReplayRun run = Read(dir.path / "run.dsr");
    EXPECT_EQ(run.header.build, ReplayBuild());
    EXPECT_EQ(run.header.mode, "rally");
    EXPECT_EQ(run.header.scene, 2);
    bool car = false;
    for (const auto& [key, text] : run.header.keys)
        car = car || (key == "currentcar" && text == "9");
    EXPECT_TRUE(car);
    // Each frame stores how many steps it ran, so the sum has to equal the number of recorded
    // steps; a lower or higher sum would put input in the wrong frame on replay.
    std::size_t framed = 0;
    for (const ReplayFrame& f : run.frames) framed += f.steps;
    EXPECT_EQ(framed, run.steps.size());
    // A keyframe every 0.5 s, every car in each; the player's track 25 times a second.
    ASSERT_GT(run.keyframes(), 100u);
    // Step indices count from 0. With 25 steps to each half second, the step that completes the
    // first 0.5 s has index 24 and the one that completes 1.0 s has index 49.
    EXPECT_EQ(run.keyframeSteps[0], 24u);
    EXPECT_EQ(run.keyframeSteps[1], 49u);
    // The poses lie in one flat list, so its length is keyframes times cars: 120 keyframes of 4
    // cars would need 480 entries.
    EXPECT_EQ(run.keyframePoses.size(),
              run.keyframes() * static_cast<std::size_t>(run.header.cars));
    // Every second step adds a track sample, and the integer division drops an odd last step: 101
    // steps give 50 samples.
    EXPECT_EQ(run.track.size(), run.steps.size() / 2);
    // The autopilot drove after "Go!": throttle reached Move, and the car moved.
    bool throttle = false;
    for (const ReplayStep& s : run.steps)
        throttle = throttle || ((s.flags & kStepDriven) && s.input.accel > 0.5f);
    EXPECT_TRUE(throttle);
    EXPECT_GT(glm::length(run.keyframePoses.back().position - run.keyframePoses.front().position),
              50.0f);
    EXPECT_TRUE(run.result.ended);
    EXPECT_TRUE(run.result.finished);
    EXPECT_GT(run.result.goTime, 5.0f);
    EXPECT_GT(run.result.finishTime, 30.0f);
    // Both fields hold the same time in different units. The tolerance of 0.02 minutes allows them
    // to differ by 1.2 seconds.
    EXPECT_NEAR(run.result.rallyMinutes, run.result.finishTime / 60.0f, 0.02f);
    // The profile's copies.
    const ReplayRun last = Read(LastRunPath(dir.path / "profile", "rally"));
    EXPECT_EQ(last.steps.size(), run.steps.size());
    EXPECT_TRUE(fs::exists(*GhostPath(dir.path / "profile", "rally")));
}

TEST(ReplayRecorder, OnlyAFasterFinishReplacesTheGhost) {
    Folder dir("dustrun-recorder-test-ghost");
    const fs::path profile = dir.path / "profile";
    Rally(profile, dir.path / "first.dsr");
    const fs::path ghost = *GhostPath(profile, "rally");
    std::string error;
    // The two times bracket any real finish: 1 second can't be beaten, while a million seconds
    // loses to every run that finishes. The first ghost must therefore survive and the second must
    // be replaced.
    for (const float kept : {1.0f, 1.0e6f}) {
        ReplayRun best = Read(ghost);
        best.result.finishTime = kept;
        // Only the finish time is changed and the rest of the ghost is written back as it was
        // read, so the time alone decides the outcome of the next run.
        ASSERT_TRUE(WriteReplayFile(ghost, best, error)) << error;
        Rally(profile, dir.path / "again.dsr");
        const float now = Read(ghost).result.finishTime;
        if (kept == 1.0f)
            EXPECT_EQ(now, 1.0f) << "a slower run replaced the ghost";
        else
            EXPECT_LT(now, 1000.0f) << "a faster run did not replace the ghost";
    }
    // A damaged ghost is replaced by the next finished run.
    std::ofstream(ghost, std::ios::binary | std::ios::trunc) << "DUSTRPLY damaged";
    // The temporary stream closes at the end of its statement, so the damaged bytes are in the
    // file before this run starts.
    Rally(profile, dir.path / "third.dsr");
    EXPECT_TRUE(ReadReplayFile(ghost, error)) << error;
}

TEST(ReplayRecorder, ARallyRunOutOfTimeIsNoGhost) {
    Folder dir("dustrun-recorder-test-lost");
    // A limit of 20 seconds is too short for this drive, which the first test expects to take more
    // than 30. Running out of time is still a normal end for the command, so the exit code stays
    // 0.
    Rally(dir.path / "profile", dir.path / "run.dsr",
          {"RallyProps/RallyFinish:rallyscript.completetimeinseconds=20"});
    EXPECT_FALSE(Read(dir.path / "run.dsr").result.finished);
    EXPECT_TRUE(fs::exists(LastRunPath(dir.path / "profile", "rally")));
    EXPECT_FALSE(fs::exists(*GhostPath(dir.path / "profile", "rally")));
}

TEST(ReplayRecorder, AFileThatCannotBeWrittenStopsTheRace) {
    Folder dir("dustrun-recorder-test-unwritable");
    // A regular file stands where the record path needs a folder. Creating anything below it fails
    // for every user, root included, which a folder without write permission would not ensure.
    std::ofstream(dir.path / "file") << "x";
    RaceOptions o;
    o.mode = "freeroam";
    o.car = 9;
    o.autopilot = true;
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    o.roamSeconds = 1.0;
    o.record = dir.path / "file" / "run.dsr";  // under a file
    std::ostringstream out, err;
    EXPECT_EQ(RunRace(o, out, err), 3);
    EXPECT_NE(err.str().find("--record: cannot create"), std::string::npos) << err.str();
}

TEST(ReplayRecorder, ACommandRefusedBeforeItPlaysKeepsNoRun) {
    Folder dir("dustrun-recorder-test-refused");
    RaceOptions o;
    o.mode = "race";
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    o.saveFolder = dir.path / "profile";
    o.record = dir.path / "run.dsr";
    o.sets = {"PlayerCar:CarController.m_Topspeed=-5"};  // out of range
    std::ostringstream out, err;
    // A refused option gives 2, unlike the 3 for a record file that can't be created. Neither the
    // requested file nor the profile's last run may appear.
    EXPECT_EQ(RunRace(o, out, err), 2);
    EXPECT_FALSE(fs::exists(dir.path / "run.dsr"));
    EXPECT_FALSE(fs::exists(LastRunPath(dir.path / "profile", "race")));
}

}  // namespace
}  // namespace dustrun
