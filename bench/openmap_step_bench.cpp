// One physics step on the open map with the player's car and five AI opponents driving: the
// whole step, and the share of its parts (route trackers, AI drivers, supervisors, the player's
// input and Move, and the physics world with the wheels and Bullet).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_goals.h"
#include "openmap_fixture.h"

namespace dustrun {
namespace {

using bench::OpenMap;
constexpr int kOpponents = 5;

// A frame of exactly one physics step, as the game runs at 50 frames per second.
void BM_OpenMapStep(benchmark::State& state) {
    OpenMap map;
    if (!map.Build(kOpponents)) {
        state.SkipWithError("the open map lacks its spawner, circuit or opponents");
        return;
    }
    for (auto _ : state) map.engine->Tick(0.02f);
}
BENCHMARK(BM_OpenMapStep)->Unit(benchmark::kMicrosecond);

// The same work taken apart: each part is timed on its own and reported as its share.
void BM_OpenMapStepParts(benchmark::State& state) {
    OpenMap map;
    if (!map.Build(kOpponents)) {
        state.SkipWithError("the open map lacks its spawner, circuit or opponents");
        return;
    }
    bench::StepSplit split;
    for (auto _ : state) split.Measure(map);
    const double total = split.total();
    state.counters["trackers_%"] = 100 * split.trackers / total;
    state.counters["ai_drivers_%"] = 100 * split.drivers / total;
    state.counters["supervisors_%"] = 100 * split.supervisors / total;
    state.counters["player_%"] = 100 * split.player / total;
    state.counters["physics_%"] = 100 * split.physics / total;
    state.counters["step_us"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenMapStepParts)->Unit(benchmark::kMicrosecond);

// The open map with nothing driving: what the frame loop and the physics world cost on their own.
void BM_OpenMapNoCar(benchmark::State& state) {
    OpenMap map;
    if (!map.Build(0, false)) {
        state.SkipWithError("the open map lacks its spawner");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    for (auto _ : state) map.engine->Tick(0.02f);
    state.counters["step_us"] =
        std::chrono::duration<double, std::micro>(Clock::now() - t0).count() /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenMapNoCar)->Unit(benchmark::kMicrosecond);

// The map alone must leave room for the cars of a race at 1000x real time (20 us a step).
const bool kEmptyMapGoal = bench::AddGoal(
    {"BM_OpenMapNoCar", "step_us", 5.0, true, "open map with no car driving, us a step"});

}  // namespace
}  // namespace dustrun
