#pragma once
// Where a mode's ghost comes from: the best run the profile keeps for it.
#include <optional>
#include <string>
#include <string_view>

namespace dustrun {

class Engine;
struct LoadedGhost;
struct ReplayRun;

// A finished run as a ghost: the player's car timed from its "Go!", and the car that drove it.
std::optional<LoadedGhost> GhostFromRun(const ReplayRun& run, std::string& why);

// The best run of `mode` ("race", "lap", "rally"), or nullopt with `why` set when there is none
// or it cannot be read (the reason names the file).
std::optional<LoadedGhost> LoadModeGhost(Engine& engine, std::string_view mode, std::string& why);

}  // namespace dustrun
