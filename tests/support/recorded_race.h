#pragma once
// An autopilot run of `dustrun race` recorded to a file and read back, for tests that play,
// check or jump through a real recording.
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/race_command.h"
#include "replay/replay_file.h"

namespace dustrun {

// Null with the reason in `error` when the run or the reading failed.
inline std::optional<ReplayRun> RecordAutopilotRun(RaceOptions o, const std::filesystem::path& file,
                                                   std::string& error) {
    o.autopilot = true;
    o.assets = DUSTRUN_DEFAULT_ASSETS;
    o.record = file;
    std::ostringstream out, err;
    if (RunRace(o, out, err) != 0) {
        error = err.str();
        return std::nullopt;
    }
    return ReadReplayFile(file, error);
}

}  // namespace dustrun
