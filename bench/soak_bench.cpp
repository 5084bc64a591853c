// A soak: the open map for one simulated hour with the player's car and an opponent lapping.
// Reports the heap in use (malloc's arenas and its mmapped blocks) and the resident size after
// the first simulated minute and at the end, and the heap's growth per simulated hour between.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench_work.h"
#include "openmap_fixture.h"
#include "platform/core/log.h"

namespace dustrun {
namespace {

constexpr int kStepsPerMinute = 3000;  // 0.02 s steps

double HeapInUseMb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// What the debug log holds: its lines' text and the vector of them.
double LogMb() {
    const auto& lines = DebugLog::Lines();
    double bytes = static_cast<double>(lines.capacity() * sizeof(std::string));
    for (const auto& l : lines)
        if (l.capacity() > 15) bytes += static_cast<double>(l.capacity() + 1);  // past the SSO
    return bytes / (1024.0 * 1024.0);
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SoakOpenMapHour(benchmark::State& state) {
    const int perMinute = bench::Work(kStepsPerMinute, 50);
    for (auto _ : state) {
        bench::OpenMap map;
        if (!map.Build(1)) {
            state.SkipWithError("the open map lacks its spawner, circuit or opponents");
            return;
        }
        for (int i = 0; i < perMinute; ++i) map.engine->Tick(0.02f);
        const double heap0 = HeapInUseMb(), rss0 = ResidentMb(), log0 = LogMb();
        const auto lines0 = static_cast<double>(DebugLog::Lines().size());
        // SOAK_MINUTES shortens the run for a look under a heap profiler.
        const char* minutesText = std::getenv("SOAK_MINUTES");
        const int minutes = minutesText ? std::max(2, std::atoi(minutesText)) : bench::Work(60, 2);
        for (int minute = 1; minute < minutes; ++minute) {
            for (int i = 0; i < perMinute; ++i) map.engine->Tick(0.02f);
            if (std::getenv("SOAK_TRACE"))
                std::fprintf(stderr, "min %d heap %.6f rss %.3f lap %.0f\n", minute, HeapInUseMb(),
                             ResidentMb(), map.trackers[0]->progressDistance());
        }
        const double heap = HeapInUseMb(), rss = ResidentMb();
        state.counters["heap_1min_MB"] = heap0;
        state.counters["heap_end_MB"] = heap;
        state.counters["rss_1min_MB"] = rss0;
        state.counters["rss_end_MB"] = rss;
        state.counters["heap_growth_MB_per_h"] = (heap - heap0) * 60.0 / (minutes - 1);
        state.counters["log_growth_MB"] = LogMb() - log0;
        state.counters["log_lines_added"] = static_cast<double>(DebugLog::Lines().size()) - lines0;
        state.counters["objects"] = static_cast<double>(map.scene->ObjectCount());
    }
}
BENCHMARK(BM_SoakOpenMapHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dustrun
