// What recording costs: whole headless races as `dustrun race --autopilot` plays them, with the
// replay recorder and without it, in turns so that the machine's load falls on both alike. The
// cost is the extra time of the frames, and of the whole command (loading the level, writing the
// run to the profile and to a --record file), as a share of the race without it. Each is the
// fastest of the runs, in the thread's CPU time: a shared machine slows runs, it never speeds
// one up, so the fastest is the one nearest the cost itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/race_command.h"
#include "bench_goals.h"
#include "bench_work.h"
#include "openmap_fixture.h"
#include "platform/core/type_registry.h"
#include "replay/replay_capture.h"

namespace dustrun {
namespace {

struct Timing {
    double frames = 0.0;  // wall s of the frames, as the race's "time" event says
    double whole = 0.0;   // CPU s of the whole command on this thread
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Timing Race(const char* mode, bool recording, bool* failed) {
    RaceOptions o;
    o.mode = mode;
    o.autopilot = true;
    o.json = true;
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    o.recording = recording;
    const auto file = std::filesystem::temp_directory_path() /
                      ("dustrun-bench-record-" + std::to_string(getpid()) + ".dsr");
    if (recording) o.record = file;
    std::ostringstream out, err;
    const double start = ThreadSeconds();
    if (RunRace(o, out, err) != 0) *failed = true;
    Timing t;
    t.whole = ThreadSeconds() - start;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        Json e = Json::parse(line, nullptr, false);
        if (e.is_object() && e.value("event", "") == "time") t.frames = e.value("wall_s", 0.0);
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return t;
}

void RecordingCost(benchmark::State& state, const char* mode) {
    constexpr double kNone = 1e30;
    Timing with{kNone, kNone}, without{kNone, kNone};
    for (auto _ : state) {
        bool failed = false;
        const Timing a = Race(mode, false, &failed);
        const Timing b = Race(mode, true, &failed);
        if (failed) {
            state.SkipWithError("the race did not end");
            return;
        }
        without.frames = std::min(without.frames, a.frames);
        without.whole = std::min(without.whole, a.whole);
        with.frames = std::min(with.frames, b.frames);
        with.whole = std::min(with.whole, b.whole);
        state.SetIterationTime(b.frames);
    }
    auto share = [](double w, double wo) { return wo > 0 ? (w - wo) / wo * 100.0 : 0.0; };
    state.counters["cost_pct"] = share(with.frames, without.frames);
    state.counters["whole_cost_pct"] = share(with.whole, without.whole);
}

const bool kCosts = [] {
    for (const char* mode : {"race", "lap", "rally"})
        benchmark::RegisterBenchmark((std::string("BM_RecordingCost/") + mode).c_str(),
                                     RecordingCost, mode)
            ->Iterations(bench::Work(9))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// The share is below what the machine's load lets the whole races tell apart, so the capture's
// own work is timed as well: one race's worth of steps captured on the open map with seven
// opponents (every step's input, a keyframe of eight cars every 25 steps, the track), per step,
// against a headless single-lap race's time per step.
void CaptureStep(benchmark::State& state) {
    bench::OpenMap map;
    if (!map.Build(7)) {
        state.SkipWithError("the open map did not load");
        return;
    }
    bool failed = false;
    double racePerStep = 1e30;  // wall s of a race's frames per physics step, the fastest run
    for (int i = 0; i < bench::Work(3); ++i) {
        RaceOptions o;
        o.mode = "race";
        o.autopilot = true;
        o.json = true;
        o.assets = DUSTRUN_DEFAULT_ASSETS;
        o.recording = false;
        std::ostringstream out, err;
        if (RunRace(o, out, err) != 0) failed = true;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            Json e = Json::parse(line, nullptr, false);
            if (e.is_object() && e.value("event", "") == "time" && e.value("simulated_s", 0.0) > 0)
                racePerStep = std::min(
                    racePerStep, e.value("wall_s", 0.0) / (e.value("simulated_s", 0.0) / 0.02));
        }
    }
    if (failed) {
        state.SkipWithError("the race did not end");
        return;
    }
    constexpr int kSteps = 3600;  // a single-lap race
    double fastest = 1e30;
    for (auto _ : state) {
        ReplayRun run;
        ReplayCapture capture(*map.scene);  // outside the scene's systems: only timed here
        capture.Begin(run, true);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            if (i % 6 != 5) capture.BeforeFrame(1.0f / 60.0f);  // 60 frames for every 50 steps
            capture.Simulate(0.02f);
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fastest = std::min(fastest, took);
        benchmark::DoNotOptimize(run.steps.data());
        state.SetIterationTime(took);
    }
    state.counters["ns_per_step"] = fastest / kSteps * 1e9;
    state.counters["race_us_per_step"] = racePerStep * 1e6;
    state.counters["cost_pct"] = fastest / kSteps / racePerStep * 100.0;
}
const bool kCapture = [] {
    benchmark::RegisterBenchmark("BM_RecordingCaptureStep", CaptureStep)
        ->Iterations(bench::Work(20))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

const bool kCostGoal = bench::AddGoal({"BM_RecordingCaptureStep", "cost_pct", 2.0, true,
                                       "recording's extra time, % of a headless race's step"});

}  // namespace
}  // namespace dustrun
