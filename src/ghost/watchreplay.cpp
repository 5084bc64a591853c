/*
 * Turns a button's text into a replay file and asks the engine to play it. watch() resolves the
 * text to a path, checks that the file is there and leaves it in the engine's watchReplay;
 * playback itself happens elsewhere. Start() and Update() keep the button in step with the race's
 * end, and the toggle for other cars' ghosts is read from and written to the save.
 */
#include "ghost/watchreplay.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "level/levelmanagerscript.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "profile/save_keys.h"
#include "replay/replay_recorder.h"

namespace dustrun {
namespace {

constexpr std::string_view kModes[] = {"race", "lap", "rally", "drift", "freeroam"};

bool KnownMode(std::string_view mode) {
    for (std::string_view m : kModes)
        if (m == mode) return true;
    return false;
}

}  // namespace

void WatchReplay::Start() {
    if (level && button) button->SetActive(level->raceended);
    SaveStore& save = engine().save();
    // A key that was never saved shows as off; testing Exists() first avoids loading a missing
    // key.
    if (anycar)
        anycar->SetIsOn(save.Exists(savekey::kAnyCarGhost) && save.LoadBool(savekey::kAnyCarGhost));
}

void WatchReplay::anycarghost(bool on) { engine().save().SaveBool(savekey::kAnyCarGhost, on); }

void WatchReplay::Update() {
    // Compares first, so SetActive() is called only when the state changes and not on every frame.
    if (level && button && button->active() != level->raceended)
        button->SetActive(level->raceended);
}

void WatchReplay::watch(const std::string& what) {
    const std::filesystem::path folder = engine().save().Folder();
    std::optional<std::filesystem::path> file;
    std::string mode;
    if (what == "last") {
        mode = engine().save().LoadString(savekey::kMode);
        // A saved mode outside kModes leaves `file` empty, which ends in the "names no run"
        // message below.
        if (KnownMode(mode)) file = LastRunPath(folder, mode);
    } else if (what.rfind("last-", 0) == 0 && KnownMode(what.substr(5))) {
        // Both prefixes are five characters long, so substr(5) leaves the mode: "last-rally" gives
        // "rally".
        file = LastRunPath(folder, what.substr(5));
    } else if (what.rfind("best-", 0) == 0) {
        file = GhostPath(folder, what.substr(5));
    }
    if (!file) {
        DebugLog::Write("WatchReplay.watch: \"" + what + "\" names no run; nothing to watch");
        return;
    }
    std::error_code error;
    // Stops here before anything is requested, so `requested` and the engine keep their earlier
    // values when there is no file.
    if (!std::filesystem::is_regular_file(*file, error)) {
        if (message) message->text = "Nothing to watch yet";
        DebugLog::Write("WatchReplay.watch: no " + file->string() + " yet");
        return;
    }
    requested = file->string();
    engine().watchReplay = requested;
    DebugLog::Write("watching again: " + requested);
}

}  // namespace dustrun
