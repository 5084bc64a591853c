#pragma once
// `dustrun race`: one level played from the menu's hand-over keys, optionally with the AI
// driver at the wheel of the player's car, printing a line per event (intro over, "Go!",
// checkpoints, laps, the result, place, prize and money) and the simulated and wall-clock time
// with their ratio. Headless it runs frames back to back; in a window at real speed.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace dustrun {

struct RaceOptions {
    std::string mode;         // race, lap, rally, drift, freeroam
    std::optional<int> car;   // "currentcar"; the profile's when unset
    std::optional<int> wins;  // "racewins"; the profile's when unset
    std::uint64_t seed = 1;
    bool autopilot = false;
    bool keys = false;  // a keyboard player's driver presses the keys (keyboard_driver.h)
    bool window = false;
    bool json = false;
    bool doublePrize = false;  // after a race: watch the rewarded video that doubles the prize
    bool exitToMenu = false;   // then leave by the exit button, back to the menu
    std::filesystem::path assets;
    std::optional<std::filesystem::path> saveFolder;  // a fresh temporary profile when unset
    double maxSeconds = 600.0;  // game-seconds before a race that has not ended gives up
    double roamSeconds = 60.0;  // game-seconds of free roam and drift (they never end)
    // In the window, the limit above closes it too (when given: a watcher wants it open).
    bool windowLimit = false;
    // "Path:Component.field=JSON" written once the level has started (a scenario's "set").
    std::vector<std::string> sets;
    std::string screenshot;  // window only: written after `frames` frames, then exit
    int frames = 0;          // window only: 0 runs until the window closes
    // Window only: a screenshot every `shotEvery` game-seconds into this folder, each named by
    // the game time and reported with where the car was ("shot").
    std::filesystem::path shots;
    double shotEvery = 3.0;
    bool stats = false;  // report the frame times at the end
    bool parts = false;  // window only, with stats: time each part of a frame
    int quality = -1;    // window only, >= 0: always draw at this quality level
    std::optional<std::filesystem::path> record;  // the run is also written to this replay file
    bool recording = true;  // false: no replay is recorded at all (to measure what it costs)
};

// 0 when the level ran to its end (or the roam time), 1 when a race did not end in time,
// 2 for bad options or scene data.
int RunRace(const RaceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace dustrun
