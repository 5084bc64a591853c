// Saving and loading through the save store, fsync included: the cost a button press pays.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "bench_goals.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "platform/save/save_transaction.h"
#include "profile/car_record.h"

namespace dustrun {
namespace {

// A fresh folder under the temporary directory for one benchmark, removed afterwards.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dustrun-save-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::vector<CarRecord> UpgradedCars() {
    auto cars = MakeFreshCars(18);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        cars[i].owned = i % 3 == 0 ? 1.0f : 0.0f;
        cars[i].torque = 200.0f * static_cast<float>(i % 6);
        cars[i].traction = 0.1f * static_cast<float>(i % 6);
    }
    return cars;
}

void BM_SaveFloat(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.path());
    float money = 460000.0f;
    for (auto _ : state) {
        money += 1.0f;
        benchmark::DoNotOptimize(store.SaveFloat("money", money));
    }
}
BENCHMARK(BM_SaveFloat);

// Two keys saved as one set (money and the win count, as a race end does) against one key saved
// alone, timed in turn in the same loop so that a busy disk weighs on both alike. "ratio" is the
// set's time over the single key's; the iteration time is the set's.
void BM_SaveTwoKeySet(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.path());
    float money = 460000.0f;
    int wins = 0;
    double single = 0.0, set = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        money += 1.0f;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(store.SaveFloat("bonus", money));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(
            SaveTransaction(store).SetFloat("money", money).SetInt("racewins", ++wins).Commit());
        const auto t2 = Clock::now();
        single += std::chrono::duration<double>(t1 - t0).count();
        set += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["single_us"] = single / static_cast<double>(state.iterations()) * 1e6;
    state.counters["set_us"] = set / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = single > 0.0 ? set / single : 0.0;
}
BENCHMARK(BM_SaveTwoKeySet)->UseManualTime();

// Saving two keys as one set is to cost at most twice a single key.
const bool kTwoKeySetGoal = bench::AddGoal(
    {"BM_SaveTwoKeySet", "ratio", 2.0, true, "a set of two keys / one key saved alone"});

void BM_LoadFloat(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.path());
    store.SaveFloat("money", 460000.0f);
    for (auto _ : state) benchmark::DoNotOptimize(store.LoadFloat("money"));
}
BENCHMARK(BM_LoadFloat);

void BM_SaveCars(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.path());
    const auto cars = UpgradedCars();
    for (auto _ : state) benchmark::DoNotOptimize(SaveCars(store, cars));
}
BENCHMARK(BM_SaveCars);

void BM_LoadCars(benchmark::State& state) {
    BenchFolder folder;
    SaveStore store(folder.path());
    SaveCars(store, UpgradedCars());
    for (auto _ : state) {
        auto cars = LoadCars(store);
        benchmark::DoNotOptimize(cars.data());
    }
}
BENCHMARK(BM_LoadCars);

}  // namespace
}  // namespace dustrun
