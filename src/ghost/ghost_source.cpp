/*
 * Turns a mode's stored best run into a LoadedGhost. LoadModeGhost() finds the file, reads it and
 * hands the run to GhostFromRun(), which checks it and moves its times onto the "Go!" clock. Each
 * step that fails returns nullopt with the reason in `why`. Having no path or no file yet is
 * ordinary and goes unlogged, while a file that can't be read or used is also written to the log.
 */
#include "ghost/ghost_source.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ghost/ghostrace.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "replay/replay_file.h"
#include "replay/replay_recorder.h"

namespace dustrun {

std::optional<LoadedGhost> GhostFromRun(const ReplayRun& run, std::string& why) {
    if (!run.result.finished || run.result.goTime < 0.0f) {
        why = "the run never finished";
        return std::nullopt;
    }
    if (run.track.size() < 2) {
        why = "the run holds no track of the car";
        return std::nullopt;
    }
    LoadedGhost g;
    // -1 means no car is known yet; it stays so when the key is absent or its text does not start
    // with a number, and the check after the loop then refuses the run.
    g.carindex = -1;
    for (const auto& [key, text] : run.header.keys)
        if (key == savekey::kCurrentCar) {
            int car = -1;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), car);
            if (r.ec == std::errc()) g.carindex = car;
        }
    if (g.carindex < 0) {
        why = "the run does not say which car drove it";
        return std::nullopt;
    }
    std::vector<GhostPose> poses;
    poses.reserve(run.track.size());
    for (const TrackPoint& p : run.track) {
        GhostPose pose;
        // Shifts the clock so that "Go!" is 0: with goTime 5.0, a point at 3.0 s becomes -2.0 and
        // one at 7.5 s becomes 2.5.
        pose.time = static_cast<float>(ReplayStepTime(p.step) - run.result.goTime);
        pose.position = p.position;
        pose.rotation = p.rotation;
        poses.push_back(pose);
    }
    // 25 points a second: the curve through the neighbours is as close as velocities would be.
    g.track = GhostTrack(std::move(poses), false);
    g.finishtime = run.result.finishTime;
    return g;
}

std::optional<LoadedGhost> LoadModeGhost(Engine& engine, std::string_view mode, std::string& why) {
    const std::optional<std::filesystem::path> path = GhostPath(engine.save().Folder(), mode);
    if (!path) {
        why = "no ghost in this mode";
        return std::nullopt;
    }
    std::error_code error;
    // The error_code form does not throw; a path that cannot be queried gives false and counts as
    // no run yet.
    if (!std::filesystem::exists(*path, error)) {
        why = "no best run yet";
        return std::nullopt;
    }
    std::string reason;
    std::optional<ReplayRun> run = ReadReplayFile(*path, reason);
    if (!run) {
        why = reason;
        DebugLog::Write("ghost: " + reason + "; no ghost");
        return std::nullopt;
    }
    std::optional<LoadedGhost> ghost = GhostFromRun(*run, why);
    if (!ghost) {
        why = path->string() + ": " + why;
        DebugLog::Write("ghost: " + why + "; no ghost");
        return std::nullopt;
    }
    ghost->file = path->string();
    return ghost;
}

}  // namespace dustrun
