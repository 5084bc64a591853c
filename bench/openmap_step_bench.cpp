// One physics step on the open map with the player's car and five AI opponents driving: the
// whole step, and the share of its parts (route trackers, AI drivers, supervisors, the player's
// input and Move, and the physics world with the wheels and Bullet).
#include <benchmark/benchmark.h>

#include <chrono>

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
    using Clock = std::chrono::steady_clock;
    double trackers = 0, drivers = 0, supervisors = 0, player = 0, physics = 0;
    PhysicsWorld& world = map.scene->System<PhysicsWorld>();
    GameTime& time = map.engine->time();
    for (auto _ : state) {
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
        auto us = [](auto a, auto b) {
            return std::chrono::duration<double, std::micro>(b - a).count();
        };
        trackers += us(t0, t1);
        drivers += us(t1, t2);
        supervisors += us(t2, t3);
        player += us(t3, t4);
        physics += us(t4, t5);
    }
    double total = trackers + drivers + supervisors + player + physics;
    state.counters["trackers_%"] = 100 * trackers / total;
    state.counters["ai_drivers_%"] = 100 * drivers / total;
    state.counters["supervisors_%"] = 100 * supervisors / total;
    state.counters["player_%"] = 100 * player / total;
    state.counters["physics_%"] = 100 * physics / total;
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
    for (auto _ : state) map.engine->Tick(0.02f);
}
BENCHMARK(BM_OpenMapNoCar)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
