// The scenario parser and runner, on a small scene of its own (fuzz/assets). Scripts that would
// run more than a few frames are skipped: the bounds on waits are tested, not fuzzed.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/scenario_runner.h"
#include "fuzz_target.h"
#include "game/register_types.h"
#include "platform/core/data_json.h"

namespace {

// Real seconds the steps would simulate, roughly; the runner checks the exact bounds.
double SimulatedSeconds(const dustrun::Json& script) {
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) return 0;
    double total = 0;
    for (const auto& step : script["steps"]) {
        if (!step.is_object()) continue;
        for (const char* key : {"wait", "seconds"})
            if (step.contains(key) && step[key].is_number()) total += step[key].get<double>();
        if (step.contains("frames") && step["frames"].is_number())
            total += step["frames"].get<double>() / 60;
        total += 1.0 / 60;  // clicks and holds take a frame
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (dustrun::RegisterAllTypes(), true);
    (void)registered;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        double seconds = SimulatedSeconds(dustrun::ParseDataJson(text, "fuzz"));
        if (!(seconds <= 2.0) && seconds < 1e300) return 0;
    } catch (const dustrun::DataError&) {
        // Unreadable: the runner must say so too.
    }
    const auto file = FuzzFolder() / "scenario.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    dustrun::ScenarioOptions options;
    options.file = file;
    options.assets = DUSTRUN_FUZZ_ASSETS;
    std::ostringstream out, err;
    dustrun::RunScenario(options, out, err);
    return 0;
}
