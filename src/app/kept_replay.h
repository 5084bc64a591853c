#pragma once
// A replay that keeps states as it plays: its engine and player live in a kept heap, and every
// kKeepEvery game-seconds a copy of that heap (with the globals the simulation writes and the
// files of its scratch profile) is kept. A jump lands on the nearest earlier kept state and
// simulates only the rest, which gives exactly the state a straight run reaches. Where kept heaps
// do not exist (the browser build), jumping back plays the run from the start again.
//
//   auto replay = KeptReplay::Open(run, assets, profile, headless, error);
//   while (replay->PlayFrame()) ...
//   replay->Seek(42.0, error);
//
// Every call into the engine or the player from outside (a window's input, its orbit camera)
// goes inside the heap: KeptHeap::Inside in(replay->heap()).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/heap_copies.h"

namespace dustrun {

class Engine;
class ReplayPlayer;
struct ReplayRun;

class KeptReplay {
  public:
    static constexpr double kKeepEvery = 5.0;  // game s between kept states at first
    // When the kept states hold more than this, every other one goes and the spacing doubles.
    static constexpr std::size_t kBudgetBytes = std::size_t{256} << 20;

    // The engine over `profile` (a scratch folder the run's keys are written into) and the run
    // started; null with the reason. `run` outlives the replay.
    static std::unique_ptr<KeptReplay> Open(const ReplayRun& run,
                                            const std::filesystem::path& assets,
                                            const std::filesystem::path& profile, bool headless,
                                            std::string& error);
    ~KeptReplay();
    KeptReplay(const KeptReplay&) = delete;
    KeptReplay& operator=(const KeptReplay&) = delete;

    Engine& engine() { return *engine_; }
    ReplayPlayer& player() { return *player_; }
    const ReplayPlayer& player() const { return *player_; }
    KeptHeap* heap() { return heap_.get(); }

    // The next recorded frame, and a kept state when one is due; false when none is left.
    bool PlayFrame();
    // The run as a straight run leaves it at the first frame whose clock reaches `time` (or at
    // its end); false with the reason when the level cannot start again.
    bool Seek(double time, std::string& error);

    // Where the kept states thin out (set before frames are played).
    std::size_t budgetBytes = kBudgetBytes;

    // A number of the caller's that goes with each kept state (the window's camera switches):
    // set before frames are played, read after a seek.
    int mark = 0;
    int markAtSeek() const { return markAtSeek_; }

    std::size_t keptStates() const { return kept_.size(); }
    std::size_t keptBytes() const;  // pages, globals and profile files of the kept states
    double keepEvery() const { return keepEvery_; }
    double keepingSeconds() const { return keepingSeconds_; }  // wall time spent keeping, s

  private:
    struct Kept {
        double time = 0.0;      // the level's clock, s
        std::size_t frame = 0;  // recorded frames played
        HeapCopies::Id copy = 0;
        std::vector<std::byte> globals;
        std::vector<std::pair<std::string, std::string>> profile;  // key file, its text
        int mark = 0;
    };

    KeptReplay() = default;
    void Keep();
    void PutBack(const Kept& k);
    void Thin();
    bool Restart(std::string& error);

    const ReplayRun* run_ = nullptr;
    std::filesystem::path profile_;
    std::unique_ptr<KeptHeap> heap_;  // declared first among the owners: it goes last
    Engine* engine_ = nullptr;        // in the heap
    ReplayPlayer* player_ = nullptr;  // in the heap
    HeapCopies copies_;
    std::vector<Kept> kept_;  // by time
    double keepEvery_ = kKeepEvery;
    int markAtSeek_ = 0;
    double keepingSeconds_ = 0.0;
};

}  // namespace dustrun
