// The whole race headless: the open map with the player's car and five opponents driving for
// five simulated minutes, one physics step per frame. Reports how many times faster than real
// time it runs (goal: 1000x, 20 us per 0.02 s step) and where a step goes. Steps alternate
// between a real engine frame and the same components called one by one, so the frame loop's
// share (and that of every component not named) is the difference of the two.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_work.h"
#include "openmap_fixture.h"

namespace dustrun {
namespace {

constexpr int kOpponents = 5;
constexpr int kSteps = 15000;  // 300 s of racing

void BM_Race(benchmark::State& state) {
    bench::OpenMap map;
    if (!map.Build(kOpponents)) {
        state.SkipWithError("the open map lacks its spawner, circuit or opponents");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto us = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count();
    };
    bench::StepSplit split;
    double frames = 0;
    long frameCount = 0;
    bool whole = true;
    for (auto _ : state) {
        if (whole) {
            auto t0 = Clock::now();
            map.engine->Tick(0.02f);
            frames += us(t0, Clock::now());
            ++frameCount;
        } else {
            split.Measure(map);
        }
        whole = !whole;
    }
    const double step = frames / static_cast<double>(frameCount);
    const double n = static_cast<double>(split.steps);
    const double named = split.total() / n;
    auto share = [&](double total) { return 100.0 * total / n / step; };
    state.counters["step_us"] = step;
    state.counters["realtime_x"] = 0.02e6 / step;
    state.counters["goal_x"] = 1000;
    state.counters["frame_loop_and_rest_%"] = 100.0 * (step - named) / step;
    state.counters["physics_and_wheels_%"] = share(split.physics);
    state.counters["drivers_%"] = share(split.drivers);
    state.counters["trackers_%"] = share(split.trackers);
    state.counters["supervisors_%"] = share(split.supervisors);
    state.counters["player_%"] = share(split.player);
}
BENCHMARK(BM_Race)->Iterations(bench::Work(2 * kSteps, 2))->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
