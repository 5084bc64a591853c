#pragma once
// `dustrun replay FILE` in the window, and the runs the game asks to watch (the end panel's
// "Replay", the menu's replays): a recorded run re-simulated on an engine of its own, over a
// scratch profile, so that playing it again pays nothing into the player's.
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/replay_view.h"

namespace dustrun {

class Engine;
class KeptReplay;
struct DesktopOptions;
struct ReplayRun;

class WindowReplay : public ReplaySession {
  public:
    // The run in `file` loaded and started, or null with "FILE: reason".
    static std::unique_ptr<WindowReplay> Open(const std::filesystem::path& file,
                                              const std::filesystem::path& assets,
                                              std::string& error);
    ~WindowReplay() override;

    Engine& engine();

    double Time() const override;
    double Duration() const override;
    double Frame(Engine& engine) override;
    bool Seek(Engine& engine, double time, std::string& error) override;
    SceneObject* Focus(Engine& engine) override;
    void NextCamera(Engine& engine) override;
    std::string Title() const override;
    std::string Note() const override;
    Engine* OwnEngine() override { return &engine(); }
    KeptHeap* Heap() override;

  private:
    WindowReplay() = default;
    void Watch();
    void NextCameraOnly();

    std::filesystem::path profile_;  // scratch, removed with the replay
    std::unique_ptr<ReplayRun> run_;
    std::unique_ptr<KeptReplay> replay_;
    std::string title_;
    int cameraSwitches_ = 0;  // kept across seeks, which put back an earlier state
};

// Plays `file` in a window until it is closed; the exit code.
// `at`: game-seconds to start from; `orbit`: start with the orbit camera.
int RunReplayWindow(const std::filesystem::path& file, const std::filesystem::path& assets,
                    const DesktopOptions& window, double at = 0.0, bool orbit = false);

}  // namespace dustrun
