// `dustrun replay --headless`: a run recorded by `dustrun race --record` verifies; one input
// changed mid-run diverges at the first keyframe after it; a run of another build says so and
// ends on its keyframes; a file that cannot be read is refused with its name and the reason.
#include "app/replay_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "replay/replay_file.h"
#include "support/recorded_race.h"

namespace dustrun {
namespace {

namespace fs = std::filesystem;

class ReplayCommand : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() /
               ("dustrun-replay-command-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        RaceOptions o;
        o.mode = "rally";
        o.car = 9;
        std::string error;
        auto run = RecordAutopilotRun(o, dir_ / "rally.dsr", error);
        ASSERT_TRUE(run) << error;
        run_ = new ReplayRun(std::move(*run));
    }
    static void TearDownTestSuite() {
        delete run_;
        fs::remove_all(dir_);
    }

    struct Result {
        int code;
        std::string out, err;
    };
    static Result Replay(const fs::path& file) {
        ReplayOptions o;
        o.file = file;
        o.assets = DUSTRUN_DEFAULT_ASSETS;
        std::ostringstream out, err;
        const int code = RunReplayHeadless(o, out, err);
        return {code, out.str(), err.str()};
    }
    static fs::path Write(const std::string& name, const ReplayRun& run) {
        std::string error;
        EXPECT_TRUE(WriteReplayFile(dir_ / name, run, error)) << error;
        return dir_ / name;
    }

    static inline fs::path dir_;
    static inline ReplayRun* run_ = nullptr;
};

TEST_F(ReplayCommand, ARecordedRunVerifiesWithTheRaceEvents) {
    const Result r = Replay(dir_ / "rally.dsr");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" go\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("result in time"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" finish  message "), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("replay verified\n")) << r.out;
}

TEST_F(ReplayCommand, OneChangedInputDivergesAtTheNextKeyframe) {
    ReplayRun mutated = *run_;
    const std::size_t step = 1000;  // 20 s in, after "Go!"
    ASSERT_GT(mutated.steps.size(), step);
    ASSERT_TRUE(mutated.steps[step].flags & kStepDriven);
    mutated.steps[step].input.steering = mutated.steps[step].input.steering > 0 ? -25.0f : 25.0f;
    const Result r = Replay(Write("mutated.dsr", mutated));
    EXPECT_EQ(r.code, 1);
    // Step 1000 ends at 20.02 s; the first keyframe after it is the one at 20.5 s.
    EXPECT_NE(r.out.find("replay diverged at 20.50 s: car 0 off by "), std::string::npos) << r.out;
}

TEST_F(ReplayCommand, AnotherBuildsRunSaysSoAndEndsOnItsKeyframes) {
    ReplayRun foreign = *run_;
    foreign.header.build = "0.0.1+elsewhere";
    foreign.steps[1000].input.accel = 0.0f;
    foreign.steps[1001].input.accel = 0.0f;
    const Result r = Replay(Write("foreign.dsr", foreign));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("replay of build 0.0.1+elsewhere in build "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("replay diverged at"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("played from its keyframes"), std::string::npos) << r.out;
    // Unchanged, another build's run that still plays the same is simply verified.
    ReplayRun same = *run_;
    same.header.build = "0.0.1+elsewhere";
    EXPECT_EQ(Replay(Write("foreign_same.dsr", same)).code, 0);
}

TEST_F(ReplayCommand, AFileThatCannotBeReadIsRefusedWithItsName) {
    std::ofstream(dir_ / "damaged.dsr", std::ios::binary) << "DUSTRPLY\x01\0\0\0 and not much";
    const Result r = Replay(dir_ / "damaged.dsr");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("dustrun replay: " + (dir_ / "damaged.dsr").string() + ": ", 0), 0u)
        << r.err;
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace dustrun
