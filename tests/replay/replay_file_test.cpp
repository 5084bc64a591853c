// The replay file reads back what was written, and refuses every kind of bad file with the
// reason: short, damaged, foreign, of another version, or holding impossible values.
#include "replay/replay_file.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace dustrun {
namespace {

// Builds a small run whose parts agree with each other, which the decoder insists on: the frames'
// step counts add up to the 50 steps, and two keyframes of two cars make four poses. Change one
// part and the others must follow, or the tests that expect a good file fail.
ReplayRun SmallRun() {
    ReplayRun run;
    run.header.build = std::string(ReplayBuild());
    run.header.seed = 7;
    run.header.random = {1, 2, 3, 4};
    run.header.scene = 2;
    run.header.mode = "rally";
    run.header.keys = {{"mode", "\"rally\""}, {"currentcar", "9"}};
    run.header.sets = {"RallyProps/RallyFinish:rallyscript.completetimeinseconds=20"};
    run.header.cars = 2;
    // Every sixth frame holds no step and the others one, so 60 frames hold 50 steps.
    for (int f = 0; f < 60; ++f)
        run.frames.push_back({1.0f / 60, 1.0f, static_cast<std::uint8_t>(f % 6 == 5 ? 0 : 1), 0});
    run.frames[3].flags = kFrameResetPressed;
    // Steering differs in each step, so a shifted read is noticed: step 3 holds 3 - 25 = -22. The
    // handbrake is on from step 41.
    for (std::size_t s = 0; s < 50; ++s)
        run.steps.push_back(
            {{static_cast<float>(s) - 25.0f, 1.0f, 0.0f, s > 40 ? 1.0f : 0.0f}, kStepDriven});
    // Keyframe steps must rise and lie within the 50 steps. The poses are stored keyframe by
    // keyframe, then car by car, with the step in x and the car in z: pose(1, 1) has x = 49 and z
    // = 1.
    for (std::uint32_t k : {24u, 49u}) {
        run.keyframeSteps.push_back(k);
        for (int c = 0; c < 2; ++c)
            run.keyframePoses.push_back({Vec3(static_cast<float>(k), 1.0f, static_cast<float>(c)),
                                         Quat(1, 0, 0, 0), Vec3(0.0f, 0.0f, 20.0f)});
    }
    run.track.push_back({1, Vec3(1.0f), Quat(1, 0, 0, 0)});
    // The lengths of the two texts enter the 41 bytes that
    // HugeCountsAreRefusedBeforeAnythingIsAllocated steps back over, so changing them moves its
    // offset.
    run.result = {true, true, 9.1f, 60.5f, 1, 1.01f, "5000", "You Win", 70.0};
    return run;
}

// Rewrites the payload's checksum, so that hand-made damage reaches the checks behind it.
void Reseal(std::string& bytes) {
    // The first 20 bytes are the header and are not covered; the checksum itself fills bytes 16 to
    // 19.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data() + 20),
                            static_cast<uInt>(bytes.size() - 20));
    // Lowest byte first, as the file stores its numbers on every machine.
    for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
}

// Expects the decoder to refuse the bytes and returns its reason. If they are accepted, the
// failure is recorded here and the caller still compares whatever text there is.
std::string Refusal(const std::string& bytes) {
    std::string why;
    auto run = DecodeReplay(bytes, why);
    EXPECT_FALSE(run.has_value());
    return why;
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const ReplayRun run = SmallRun();
    std::string why;
    // The whole run goes through bytes and back, and the checks below sample each kind of list and
    // not every field.
    auto back = DecodeReplay(EncodeReplay(run), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->header.random, run.header.random);
    EXPECT_EQ(back->header.keys, run.header.keys);
    EXPECT_EQ(back->header.sets, run.header.sets);
    EXPECT_EQ(back->frames.size(), 60u);
    EXPECT_EQ(back->frames[3].flags, kFrameResetPressed);
    ASSERT_EQ(back->steps.size(), 50u);
    EXPECT_EQ(back->steps[3].input.steering, -22.0f);
    EXPECT_EQ(back->steps[45].input.handbrake, 1.0f);
    EXPECT_EQ(back->pose(1, 1).position, Vec3(49.0f, 1.0f, 1.0f));
    EXPECT_EQ(back->result.prize, "5000");
    EXPECT_FLOAT_EQ(back->result.finishTime, 60.5f);
    // Little-endian on every machine: the version is the byte 1 then zeros.
    const std::string bytes = EncodeReplay(run);
    EXPECT_EQ(bytes.substr(0, 8), "DUSTRPLY");
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 0);
}

TEST(ReplayFile, RefusesShortDamagedForeignAndOtherVersions) {
    const std::string good = EncodeReplay(SmallRun());
    // Twelve bytes end inside the header, before the checksum. The next case has a whole header
    // but loses the last 5 bytes of its payload, and must be called truncated and not damaged.
    EXPECT_NE(Refusal(good.substr(0, 12)).find("truncated"), std::string::npos);
    EXPECT_NE(Refusal(good.substr(0, good.size() - 5)).find("truncated"), std::string::npos);
    std::string damaged = good;
    // Flips a single bit in the middle of the file, well past the header, and leaves the stored
    // checksum as it was.
    damaged[good.size() / 2] ^= 0x10;
    EXPECT_NE(Refusal(damaged).find("checksum"), std::string::npos);
    EXPECT_NE(
        Refusal("{\"mode\": \"rally\", \"steps\": []} and more text").find("not a Dustrun replay"),
        std::string::npos);
    std::string newer = good;
    // The version lies in the header, outside the checksummed bytes, so no Reseal is needed to
    // reach this refusal.
    newer[8] = 2;
    EXPECT_EQ(Refusal(newer), "replay format version 2; this game reads version 1");
    EXPECT_NE(Refusal(good + "xx").find("stray"), std::string::npos);
}

// EncodeReplay writes the spoiled values as they are and with a fitting checksum, so it is the
// decoder's check of each value that has to refuse the file.
TEST(ReplayFile, RefusesImpossibleValues) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*spoil)(ReplayRun&);
        const char* reason;
    };
    const Case cases[] = {
        {"NaN pose",
         [](ReplayRun& r) {
             r.keyframePoses[1].position.y = std::numeric_limits<float>::quiet_NaN();
         },
         "car position is not a number"},
        {"infinite input",
         [](ReplayRun& r) { r.steps[4].input.accel = std::numeric_limits<float>::infinity(); },
         "throttle is not a number"},
        {"far away car", [](ReplayRun& r) { r.keyframePoses[0].position.x = 1e9f; },
         "out of range"},
        {"unknown key",
         [](ReplayRun& r) {
             r.header.keys.push_back({"../../etc/passwd", "1"});
         },
         "unknown save key"},
        {"too many cars", [](ReplayRun& r) { r.header.cars = 5000; }, "impossible car count"},
        {"negative frame", [](ReplayRun& r) { r.frames[0].realDt = -1.0f; }, "out of range"},
        {"steps without frames", [](ReplayRun& r) { r.steps.push_back({}); }, "the frames hold"},
        {"keyframes out of order", [](ReplayRun& r) { r.keyframeSteps[1] = 3; }, "out of order"},
    };
    for (const Case& c : cases) {
        ReplayRun run = SmallRun();
        c.spoil(run);
        // The four poses fit two cars, not 5000. Without any keyframes the car count is the only
        // thing wrong, and so the reason given.
        if (run.header.cars == 5000) run.keyframePoses.clear(), run.keyframeSteps.clear();
        EXPECT_NE(Refusal(EncodeReplay(run)).find(c.reason), std::string::npos) << c.name;
    }
}

TEST(ReplayFile, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
    // A file that claims 4 billion frames, then 100 million, in a few bytes.
    ReplayRun run = SmallRun();
    // With all the lists empty, their four counts stand next to each other just before the result,
    // so the frames count can be found by stepping back 16 bytes from there.
    run.frames.clear();
    run.steps.clear();
    run.keyframeSteps.clear();
    run.keyframePoses.clear();
    run.track.clear();
    const std::string good = EncodeReplay(run);
    // From the end: the result (41 bytes with these texts), then the counts of track points,
    // keyframes, steps and frames.
    const std::size_t at = good.size() - 41 - 16;
    // The two counts can fail in different places: one is beyond what the format allows, the other
    // may pass that limit and then ask for more bytes than the file has. Either reason is
    // accepted.
    for (std::uint32_t count : {0xffffffffu, 100000000u}) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((count >> (8 * i)) & 0xff);
        // Without this the checksum would refuse the file first and the count would not be looked
        // at.
        Reseal(bytes);
        const std::string why = Refusal(bytes);
        EXPECT_TRUE(why.find("impossible frames count") != std::string::npos ||
                    why.find("truncated: 100000000 frames") != std::string::npos)
            << why;
    }
}

TEST(ReplayFile, FileErrorsNameTheFile) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir =
        fs::temp_directory_path() / ("dustrun-replay-file-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string error;
    EXPECT_FALSE(ReadReplayFile(dir / "none.dsr", error));
    EXPECT_EQ(error, (dir / "none.dsr").string() + ": no such file");
    // The folder itself exists, so this must be told apart from a missing file.
    EXPECT_FALSE(ReadReplayFile(dir, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
    const fs::path file = dir / "run.dsr";
    ASSERT_TRUE(WriteReplayFile(file, SmallRun(), error)) << error;
    auto back = ReadReplayFile(file, error);
    ASSERT_TRUE(back) << error;
    // The temporary stream closes at the end of this statement, so the 8 bytes are in the file
    // before it is read again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "DUSTRPLY";
    EXPECT_FALSE(ReadReplayFile(file, error));
    // A find from the end limited to position 0 tests how the text begins. It also shows that
    // error is replaced on each failure and not added to.
    EXPECT_EQ(error.rfind(file.string() + ": truncated", 0), 0u) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dustrun
