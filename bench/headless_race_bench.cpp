// Whole races as `dustrun race --mode M --autopilot --headless` plays them: the real open map
// from the menu's hand-over, the AI driver at the wheel of the player's car, frames back to back
// until the end panel shows. The ratio is simulated over wall-clock time of the frames (loading
// excluded), as the command prints it; the goal is 1000x real time on one core.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/race_command.h"
#include "bench_goals.h"
#include "bench_work.h"
#include "platform/core/type_registry.h"

namespace dustrun {
namespace {

void HeadlessRace(benchmark::State& state, const char* mode) {
    RaceOptions o;
    o.mode = mode;
    o.autopilot = true;
    o.json = true;
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunRace(o, out, err) != 0) {
            state.SkipWithError(("the race did not end: " + err.str()).c_str());
            return;
        }
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            Json e = Json::parse(line, nullptr, false);
            if (e.is_object() && e.value("event", "") == "time") {
                simulated = e.value("simulated_s", 0.0);
                wall = e.value("wall_s", 0.0);
            }
        }
        state.SetIterationTime(wall);
    }
    state.counters["simulated_s"] = simulated;
    state.counters["realtime_x"] = wall > 0 ? simulated / wall : 0.0;
}
// One race takes a few tenths of a second to a few seconds: five of each, their median counts.
const bool kRaces = [] {
    for (const char* mode : {"race", "lap", "rally"})
        benchmark::RegisterBenchmark((std::string("BM_HeadlessRace/") + mode).c_str(), HeadlessRace,
                                     mode)
            ->Iterations(1)
            ->Repetitions(bench::Work(5))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

const bool kRaceGoal = bench::AddGoal(
    {"BM_HeadlessRace/", "realtime_x", 1000.0, false, "headless race, simulated / wall time"});

}  // namespace
}  // namespace dustrun
