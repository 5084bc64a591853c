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

class Engine;
// Plays the steps of a scenario file on a running engine (its "clock" is set first; "scene",
// "files" and "seed" are left to the caller; ads wait for the steps' answers): empty text, or
// what went wrong.
std::string RunScenarioSteps(Engine& engine, const std::filesystem::path& file);

}  // namespace dustrun
