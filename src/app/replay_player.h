#pragma once
// Plays a recorded run again by re-simulating it: the level loaded with the recording's seed,
// random state, clocks and save keys, every recorded frame run with its real seconds and time
// scale, the player's presses made where they were made, and the recorded inputs fed to the
// player's car by a ReplayDriver. The level is captured as the recording was, and each keyframe
// is compared with the recorded one as it comes.
//
//   TempFolder profile;                        // a scratch profile: the player's is not touched
//   WriteReplayProfile(run, profile, error);
//   Engine engine(ReplayEngineConfig(run, assets, profile, true));
//   ReplayPlayer player(engine, run);
//   if (!player.Restart(error)) ...            // also to seek back: from the start again
//   while (player.PlayFrame()) ...             // false once every recorded frame has run
//   player.divergence(), player.ResultDifference()
//
// When the simulation diverges, KeyframesOnly() switches to the recorded poses: frames then move
// the cars to the keyframes (interpolated), with no physics.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "replay/replay_file.h"

namespace dustrun {

class ReplayCapture;
class Scene;

// Writes the run's save keys into `folder` (made when missing) as the level found them.
bool WriteReplayProfile(const ReplayRun& run, const std::filesystem::path& folder,
                        std::string& error);
EngineConfig ReplayEngineConfig(const ReplayRun& run, const std::filesystem::path& assets,
                                const std::filesystem::path& profile, bool headless);

// The first place where the re-simulation left the recording by more than kReplayTolerance.
struct ReplayDivergence {
    double time = 0.0;  // game-seconds since the level began
    int car = 0;        // 0 the player's, then the opponents
    float off = 0.0f;   // m
};
inline constexpr float kReplayTolerance = 0.001f;  // m

class ReplayPlayer {
  public:
    ReplayPlayer(Engine& engine, const ReplayRun& run);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Loads the level as the recording began it and plays its first frame; false with the
    // reason (bad scene data, a field setting the scene refuses).
    bool Restart(std::string& error);
    // Plays the next recorded frame; false when none is left (nothing is played then).
    bool PlayFrame();
    // From here on frames show the recorded poses, without physics.
    void KeyframesOnly();

    bool keyframesOnly() const { return keyframesOnly_; }
    bool done() const { return frame_ >= run_.frames.size(); }
    std::size_t frame() const { return frame_; }                  // recorded frames played
    float lastFrameSeconds() const { return lastFrameSeconds_; }  // real s of the last frame
    double time() const;                                          // game clock of the level, s
    double duration() const { return run_.result.endTime; }       // game s the run lasts
    bool sameBuild() const { return run_.header.build == ReplayBuild(); }
    Scene* level() const { return level_; }
    const ReplayRun& run() const { return run_; }
    const ReplayRun& replayed() const { return *replayed_; }

    // The first keyframe so far that is off, if any.
    const std::optional<ReplayDivergence>& divergence() const { return divergence_; }
    // Once done: how the result differs from the recorded one ("" when it is the same).
    std::string ResultDifference() const;

  private:
    void Compare();
    void PressAsRecorded(const ReplayFrame& f);
    void PlaceFromKeyframes();

    Engine& engine_;
    const ReplayRun& run_;
    std::unique_ptr<ReplayRun> replayed_;
    Scene* level_ = nullptr;
    ReplayCapture* capture_ = nullptr;
    std::size_t frame_ = 0;
    std::size_t compared_ = 0;  // keyframes compared so far
    float lastFrameSeconds_ = 0.0f;
    bool keyframesOnly_ = false;
    double keyframeTime_ = 0.0;  // game s shown while playing keyframes
    std::optional<ReplayDivergence> divergence_;
};

}  // namespace dustrun
