// The whole race headless: the open map with the player's car and five opponents driving for
// five simulated minutes, one physics step per frame. Reports how many times faster than real
// time it runs (goal: 1000x, 20 us per 0.02 s step) and where a step goes. Steps alternate
// between a real engine frame and the same components called one by one, so the frame loop's
// share (and that of every component not named) is the difference of the two.
#include <benchmark/benchmark.h>

#include <chrono>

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
    PhysicsWorld& world = map.scene->System<PhysicsWorld>();
    GameTime& time = map.engine->time();
    double frames = 0, trackers = 0, drivers = 0, supervisors = 0, player = 0, physics = 0;
    long frameCount = 0, partCount = 0;
    bool whole = true;
    for (auto _ : state) {
        if (whole) {
            auto t0 = Clock::now();
            map.engine->Tick(0.02f);
            frames += us(t0, Clock::now());
            ++frameCount;
        } else {
            auto t0 = Clock::now();
            for (auto* t : map.trackers) t->Update();
            auto t1 = Clock::now();
            time.inFixedStep = true;
            for (auto* d : map.drivers) d->FixedUpdate();
            auto t2 = Clock::now();
            for (auto* s : map.supervisors) s->FixedUpdate();
            auto t3 = Clock::now();
            if (map.player) map.player->FixedUpdate();
            auto t4 = Clock::now();
            world.PhysicsStep(0.02f);
            time.inFixedStep = false;
            auto t5 = Clock::now();
            trackers += us(t0, t1);
            drivers += us(t1, t2);
            supervisors += us(t2, t3);
            player += us(t3, t4);
            physics += us(t4, t5);
            ++partCount;
        }
        whole = !whole;
    }
    const double step = frames / static_cast<double>(frameCount);
    const double n = static_cast<double>(partCount);
    const double named = (trackers + drivers + supervisors + player + physics) / n;
    auto share = [&](double total) { return 100.0 * total / n / step; };
    state.counters["step_us"] = step;
    state.counters["realtime_x"] = 0.02e6 / step;
    state.counters["goal_x"] = 1000;
    state.counters["frame_loop_and_rest_%"] = 100.0 * (step - named) / step;
    state.counters["physics_and_wheels_%"] = share(physics);
    state.counters["drivers_%"] = share(drivers);
    state.counters["trackers_%"] = share(trackers);
    state.counters["supervisors_%"] = share(supervisors);
    state.counters["player_%"] = share(player);
}
BENCHMARK(BM_Race)->Iterations(2 * kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
