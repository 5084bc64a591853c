// The grid city generator: one Generate (growth, merges and building every copy) for the
// default 200 zones and for 2000, with the game's own building templates; and one headless
// frame of the city scene (600 zones) once it stands.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "citygen/an_simple_city_generator.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/engine.h"

namespace dustrun {
namespace {

std::unique_ptr<Engine> BenchEngine() {
    EngineConfig config;
    config.assets = DUSTRUN_DEFAULT_ASSETS;
    config.saveFolder = std::filesystem::temp_directory_path() / "dustrun-bench-city";
    return std::make_unique<Engine>(config);
}

void BM_CityGenerate(benchmark::State& state) {
    auto engine = BenchEngine();
    double buildings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh city scene each time; its generator is re-run at the wanted size.
        auto scene = SceneLoader::Load(*engine, 3);
        scene->Activate();
        auto* g = scene->Find("City")->Find<AN_SimpleCityGenerator>();
        g->CityZoneCount = static_cast<int>(state.range(0));
        const int before = g->builtCount();
        state.ResumeTiming();
        g->Generate();
        state.PauseTiming();
        buildings += g->builtCount() - before;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["buildings"] = benchmark::Counter(buildings / state.iterations());
}
BENCHMARK(BM_CityGenerate)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CityFrame(benchmark::State& state) {
    auto engine = BenchEngine();
    engine->scenes().LoadNow(3);
    for (int i = 0; i < 60; ++i) engine->Tick(1.0f / 60.0f);  // built and settled
    for (auto _ : state) engine->Tick(1.0f / 60.0f);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustrun
