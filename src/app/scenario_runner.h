#pragma once
// Plays a scripted session headless and checks expectations along the way.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace dustrun {

struct ScenarioOptions {
    std::filesystem::path file;
    std::filesystem::path assets;
    std::optional<std::filesystem::path> saveFolder;  // a fresh temporary folder when unset
    std::optional<std::uint64_t> seed;                // overrides the file's "seed"
};

// Prints the debug log and a last line "scenario passed: N steps" or
// "scenario failed at step K: expected ..., found ..."; returns 0, 1 (a failed step) or 2
// (the scenario or its scene could not be read).
int RunScenario(const ScenarioOptions& options, std::ostream& out, std::ostream& err);

}  // namespace dustrun
