#pragma once
// Records every level the player starts, from its start to its end panel or exit, and keeps it:
// in `recordFile` when one is given (`--record FILE`), and in the profile folder's replays/ as
// the last run of the mode (last-MODE.dsr) and, for the modes with a time, as the mode's ghost
// (best-MODE.dsr) when the player finished faster than the ghost kept so far.
//
// Attach it to an engine before the first scene loads:
//   ReplayRecorder recorder(engine, {.recordFile = "run.dsr"});
// It watches through SceneManager's observer, so the menu, `--scene` and `dustrun race` are
// recorded alike. It detaches itself when destroyed (writing a run still going as an exit).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/scene_manager.h"
#include "replay/replay_file.h"

namespace dustrun {

class Engine;
class ReplayCapture;

struct ReplayRecorderOptions {
    std::optional<std::filesystem::path> recordFile;  // also written here when set
    bool keepInProfile = true;                        // last and best runs in replays/
};

// replays/ beside the key files of the profile in `saveFolder`.
std::filesystem::path ReplayFolder(const std::filesystem::path& saveFolder);
std::filesystem::path LastRunPath(const std::filesystem::path& saveFolder, std::string_view mode);
// The ghost of the modes with a time ("race", "lap", "rally"); other modes have none.
std::optional<std::filesystem::path> GhostPath(const std::filesystem::path& saveFolder,
                                               std::string_view mode);

class ReplayRecorder : public SceneObserver {
  public:
    ReplayRecorder(Engine& engine, ReplayRecorderOptions options = {});
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void SceneLoading(int buildIndex) override;
    void SceneStarted(Scene& scene) override;
    void FrameStarting(Scene& scene, float realDt) override;
    void SceneEnding(Scene& scene) override;
    // Ends the run being recorded now and keeps it (a command that stops before the next
    // frame); nothing when none is recorded.
    void Stop();
    // Drops the run being recorded without keeping it (a command that fails before it plays).
    void Discard();

    // A field the command line wrote once the level had started (`--set`), so a replay writes
    // it too.
    void NoteSet(const std::string& set);
    // Who drives the player's car, when not the player ("autopilot").
    void NoteDriver(const std::string& driver);
    // The run being recorded, or the last one kept; null before any level.
    const ReplayRun* run() const { return run_.get(); }
    bool recording() const { return capture_ != nullptr; }
    // Called with each run once it is kept (and every file written or the reason one was not).
    std::function<void(const ReplayRun&)> onKept;
    // The last write that failed, "" when all went well.
    const std::string& lastError() const { return lastError_; }

  private:
    void Keep();

    Engine& engine_;
    ReplayRecorderOptions options_;
    ReplayHeader pending_;  // the start state of the scene being loaded
    std::unique_ptr<ReplayRun> run_;
    ReplayCapture* capture_ = nullptr;  // the recording level's, while it records
    Scene* scene_ = nullptr;
    std::string lastError_;
};

}  // namespace dustrun
