#pragma once
// A recorded run of one level and its file. What is kept is what it takes to play the level
// again step for step (the start state, every frame's clock and the player's input of every
// physics step) plus what it takes to check or show it without physics (every car's pose every
// 0.5 s, the player's car 25 times a second, the result).
//
// The file, little-endian throughout (the README's "Replay files" section says the same):
//   0   8  magic "DUSTRPLY"
//   8   4  u32 format version (kReplayFormatVersion)
//   12  4  u32 payload size in bytes
//   16  4  u32 CRC-32 (zlib's) of the payload
//   20     payload: the header, frames, steps, keyframes, track and result, each list preceded
//          by its u32 count, each text by its u16 length (see replay_file.cpp)
// A file that is short, damaged, of another format version or holds impossible values (counts
// larger than the file, NaN or absurd numbers, unknown save keys) is refused with the reason.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "vehicle/drive_input.h"

namespace dustrun {

inline constexpr std::uint32_t kReplayFormatVersion = 1;
inline constexpr int kReplayMaxCars = 32;        // the player's car and its opponents
inline constexpr int kReplayKeyframeSteps = 25;  // physics steps between keyframes (0.5 s)
inline constexpr int kReplayTrackSteps = 2;      // steps between points of the player's track

// The game that made a file: its version and source revision. A file of another build may
// play differently; it is still read.
std::string_view ReplayBuild();

// One frame as the game ran it.
struct ReplayFrame {
    float realDt = 0.0f;     // real seconds of the frame, >= 0
    float timeScale = 1.0f;  // the game's time scale when the frame began, >= 0
    std::uint8_t steps = 0;  // physics steps the frame ran
    std::uint8_t flags = 0;  // kFrame* bits: what the player changed before the frame
};
enum ReplayFrameFlags : std::uint8_t {
    kFrameHandbrakeGrip = 1 << 0,  // the handbrake button is held (the tyres are loosened)
    kFrameNos = 1 << 1,            // the boost is on
    kFrameResetPressed = 1 << 2,   // reset was pressed since the last step
};

// One physics step of the player's car.
struct ReplayStep {
    DriveInput input;        // what reached CarController::Move this step
    std::uint8_t flags = 0;  // kStep* bits
};
enum ReplayStepFlags : std::uint8_t {
    kStepDriven = 1 << 0,        // a driver's input reached Move this step
    kStepResetPressed = 1 << 1,  // reset was pressed during the step, after the driver
};

struct CarPose {
    Vec3 position{0.0f};        // world, m
    Quat rotation{1, 0, 0, 0};  // world
    Vec3 velocity{0.0f};        // world, m/s
};

// The player's car's pose after a step, for a ghost.
struct TrackPoint {
    std::uint32_t step = 0;  // index of the step it follows
    Vec3 position{0.0f};     // world, m
    Quat rotation{1, 0, 0, 0};
};

struct ReplayHeader {
    std::string build;  // ReplayBuild() of the recording game
    std::uint64_t seed = 1;
    Random::State random{};        // the game's random sequence as the level began to load
    int scene = 0;                 // build index of the level
    std::string mode;              // "race", "lap", "rally", "drift", "freeroam"
    double realtimeAtStart = 0.0;  // real clock when the level began, s
    std::int64_t frameCountAtStart = 0;
    std::int64_t fixedStepCountAtStart = 0;
    float userV = 0.0f, userB = 0.0f, userH = 0.0f;  // CarUserControl's shared inputs then
    // Save keys as the level found them: key, then the file's text.
    std::vector<std::pair<std::string, std::string>> keys;
    // Fields written once the level had started (`dustrun race --set`), as given there.
    std::vector<std::string> sets;
    // Who drove the player's car: "" the player, "autopilot" the AI driver of `dustrun race
    // --autopilot` (a replay puts it on the car again, idle, for the opponents reckon with it).
    std::string driver;
    int cars = 1;  // cars in every keyframe; the player's is car 0
};

struct ReplayResult {
    bool ended = false;         // the level ended the race (its end panel showed)
    bool finished = false;      // the player finished: won the single-lap race, finished the lap
                                // race, reached the rally's finish in time
    float goTime = -1.0f;       // game clock at "Go!", s; -1 when it never came
    float finishTime = 0.0f;    // game-seconds from "Go!" to the player's finish, when finished
    int place = 0;              // 1 = first; 0 when the mode has none
    float rallyMinutes = 0.0f;  // the rally clock's minutes at the finish, two decimals
    std::string prize;          // the end panel's prize text
    std::string message;        // the end panel's message
    double endTime = 0.0;       // game clock when the recording stopped, s
};

struct ReplayRun {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayStep> steps;
    std::vector<std::uint32_t> keyframeSteps;  // the step each keyframe follows, increasing
    std::vector<CarPose> keyframePoses;        // header.cars poses per keyframe
    std::vector<TrackPoint> track;
    ReplayResult result;

    std::size_t keyframes() const { return keyframeSteps.size(); }
    const CarPose& pose(std::size_t keyframe, int car) const {
        return keyframePoses[keyframe * static_cast<std::size_t>(header.cars) +
                             static_cast<std::size_t>(car)];
    }
};

// Game-seconds after the level began at the end of step `step` (0-based).
inline double ReplayStepTime(std::uint32_t step) {
    return (static_cast<double>(step) + 1.0) * 0.02;
}

std::string EncodeReplay(const ReplayRun& run);
// The run, or nullopt with the reason in `why` ("truncated: ...", "checksum mismatch ...").
std::optional<ReplayRun> DecodeReplay(std::string_view bytes, std::string& why);

// Written atomically. False with the reason (naming the file) in `error`.
bool WriteReplayFile(const std::filesystem::path& file, const ReplayRun& run, std::string& error);
// Nullopt with "FILE: reason" in `error`.
std::optional<ReplayRun> ReadReplayFile(const std::filesystem::path& file, std::string& error);

// Files bigger than this are refused before being read.
inline constexpr std::size_t kReplayMaxFileBytes = 512u * 1024u * 1024u;

}  // namespace dustrun
