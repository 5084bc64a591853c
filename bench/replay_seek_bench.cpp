// Jumps in a recorded 3-lap race's replay, against the goal of well under a second. The run is
// recorded once by `dustrun race --autopilot` and played through once, as a viewer who watched
// it would have, which leaves its kept states; then each repetition jumps from the start to the
// end (`lap`), or back from the end to a point drawn at random (`lap_back`). `lap_fresh` is the
// same jump to the end with nothing kept yet: the level loaded and every frame simulated.
// `lap_restart` is a jump back where nothing can be kept (the browser build): the level started
// again on a plain engine and every frame played.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>

#include "app/kept_replay.h"
#include "app/race_command.h"
#include "app/replay_player.h"
#include "bench_goals.h"
#include "bench_work.h"
#include "platform/core/kept_heap.h"
#include "platform/engine/engine.h"

namespace dustrun {
namespace {

namespace fs = std::filesystem;

struct RecordedLap {
    // Of this process alone: it is emptied first, and another suite may be running.
    fs::path dir = fs::temp_directory_path() / ("dustrun-bench-seek-" + std::to_string(getpid()));
    std::optional<ReplayRun> run;
    std::string error;

    RecordedLap() {
        fs::remove_all(dir);
        fs::create_directories(dir / "profile");
        RaceOptions o;
        o.mode = "lap";
        o.autopilot = true;
        o.assets = DUSTRUN_DEFAULT_ASSETS;
        o.record = dir / "lap.dsr";
        std::ostringstream out, err;
        if (RunRace(o, out, err) == 0) run = ReadReplayFile(*o.record, error);
    }
    ~RecordedLap() { fs::remove_all(dir); }
};

enum class Jump { ToTheEnd, Back, Fresh };

// Recorded once for the whole run of the benchmarks.
const RecordedLap& Lap() {
    static const RecordedLap lap;
    return lap;
}

void Seek(benchmark::State& state, Jump jump) {
    const RecordedLap& lap = Lap();
    if (!lap.run) {
        state.SkipWithError("the lap race was not recorded");
        return;
    }
    std::string error;
    const auto opened = std::chrono::steady_clock::now();
    auto replay =
        KeptReplay::Open(*lap.run, DUSTRUN_DEFAULT_ASSETS, lap.dir / "profile", true, error);
    if (!replay) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double end = replay->player().duration();
    if (jump != Jump::Fresh)
        while (replay->PlayFrame()) {
        }
    static unsigned draws = 22;  // each repetition jumps to other points, the same each run
    std::mt19937 random(draws++);
    for (auto _ : state) {
        double target = end;
        if (jump == Jump::Back) {
            replay->Seek(end, error);
            target = std::uniform_real_distribution<double>(0.0, end)(random);
        } else if (jump == Jump::ToTheEnd) {
            replay->Seek(0.0, error);
        }
        // A fresh jump counts the level's loading too, as it did before states were kept.
        const auto start = jump == Jump::Fresh ? opened : std::chrono::steady_clock::now();
        if (!replay->Seek(target, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        state.counters["seek_s"] = took;
        state.counters["to_s"] = target;
        state.counters["kept_MiB"] = static_cast<double>(replay->keptBytes()) / (1 << 20);
        state.counters["kept"] = static_cast<double>(replay->keptStates());
        state.counters["keeping_s"] = replay->keptStates() ? replay->keepingSeconds() : 0.0;
        if (replay->heap())
            state.counters["heap_MiB"] =
                static_cast<double>(replay->heap()->Used().size()) / (1 << 20);
    }
    if (replay->player().divergence()) state.SkipWithError("the replay diverged");
}

void Restart(benchmark::State& state) {
    const RecordedLap& lap = Lap();
    if (!lap.run) {
        state.SkipWithError("the lap race was not recorded");
        return;
    }
    std::string error;
    if (!WriteReplayProfile(*lap.run, lap.dir / "profile", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine engine(ReplayEngineConfig(*lap.run, DUSTRUN_DEFAULT_ASSETS, lap.dir / "profile", true));
    ReplayPlayer player(engine, *lap.run);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!player.Restart(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        while (player.PlayFrame()) {
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        state.counters["seek_s"] = took;
    }
    if (player.divergence()) state.SkipWithError("the replay diverged");
}

const bool kSeek = [] {
    benchmark::RegisterBenchmark("BM_ReplaySeek/lap", Seek, Jump::ToTheEnd)
        ->Iterations(1)
        ->Repetitions(bench::Work(5))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReplaySeek/lap_back", Seek, Jump::Back)
        ->Iterations(1)
        ->Repetitions(bench::Work(5))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReplaySeek/lap_fresh", Seek, Jump::Fresh)
        ->Iterations(1)
        ->Repetitions(bench::Work(3))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReplaySeek/lap_restart", Restart)
        ->Iterations(1)
        ->Repetitions(bench::Work(3))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

// Well under the second a jump may take: a tenth of it once the run was played.
const bool kSeekGoal = bench::AddGoal(
    {"BM_ReplaySeek/lap/", "seek_s", 0.1, true, "jump to the end of a played 3-lap race, s"});
const bool kBackGoal = bench::AddGoal(
    {"BM_ReplaySeek/lap_back", "seek_s", 0.1, true, "jump back in a played 3-lap race, s"});

}  // namespace
}  // namespace dustrun
