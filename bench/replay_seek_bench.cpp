// Jumping back in a replay re-simulates from the level's start: this is what a jump to the end
// of a recorded 3-lap race costs (the level loaded again and every recorded frame played),
// against the goal of under a second. The run is recorded once by `dustrun race --autopilot`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/race_command.h"
#include "app/replay_player.h"
#include "bench_goals.h"
#include "bench_work.h"

namespace dustrun {
namespace {

void SeekToTheEnd(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "dustrun-bench-seek";
    fs::remove_all(dir);
    fs::create_directories(dir / "profile");
    RaceOptions o;
    o.mode = "lap";
    o.autopilot = true;
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    o.record = dir / "lap.dsr";
    std::ostringstream out, err;
    std::string error;
    std::optional<ReplayRun> run;
    if (RunRace(o, out, err) == 0) run = ReadReplayFile(*o.record, error);
    if (!run) {
        state.SkipWithError("the lap race was not recorded");
        return;
    }
    Engine engine(ReplayEngineConfig(*run, DUSTRUN_DEFAULT_ASSETS, dir / "profile", true));
    ReplayPlayer player(engine, *run);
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
        state.counters["run_s"] = player.duration();
    }
    if (player.divergence()) state.SkipWithError("the replay diverged");
    fs::remove_all(dir);
}
const bool kSeek = [] {
    benchmark::RegisterBenchmark("BM_ReplaySeek/lap", SeekToTheEnd)
        ->Iterations(1)
        ->Repetitions(bench::Work(3))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

const bool kSeekGoal = bench::AddGoal(
    {"BM_ReplaySeek/", "seek_s", 1.0, true, "jump to the end of a 3-lap race's replay, s"});

}  // namespace
}  // namespace dustrun
