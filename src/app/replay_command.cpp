/*
 * Plays a recorded run in an engine of its own and prints a verdict on how well it matches. The
 * file is read, a temporary profile and the engine are set up, and ReplayPlayer::Restart brings
 * the level to the recorded start. From then on PlayFrame advances the run and RaceWatch::Poll
 * prints what changed, until the frames run out or the level is left. The verdict comes from the
 * player's first divergence or, without one, from comparing the results.
 */
#include "app/replay_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "app/race_watch.h"
#include "app/replay_player.h"
#include "platform/core/scene.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "replay/replay_file.h"

namespace dustrun {
namespace {

// Owns a new folder in the system's temporary directory and deletes it with its content at the
// end. mkdtemp replaces the X's in the string's own buffer; if it fails the path stays empty,
// which the user of the class has to check, and nothing is removed. The error code keeps a failed
// removal from throwing in the destructor.
class ScratchProfile {
  public:
    ScratchProfile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dustrun-replay-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchProfile() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Rounds to steps of 1/scale: 12.3456 with scale 100 becomes 1234.56, then 1235, then 12.35.
double Round(double v, double scale) { return std::round(v * scale) / scale; }

}  // namespace

int RunReplayHeadless(const ReplayOptions& o, std::ostream& out, std::ostream& err) {
    std::string error;
    auto run = ReadReplayFile(o.file, error);
    if (!run) {
        err << "dustrun replay: " << error << "\n";
        return 2;
    }
    // Declared before the engine, so the engine is destroyed first and the folder outlives its
    // save store.
    ScratchProfile profile;
    if (profile.path().empty()) {
        err << "dustrun replay: cannot create a temporary profile\n";
        return 2;
    }
    Engine engine(ReplayEngineConfig(*run, o.assets, profile.path(), true));
    ReplayPlayer player(engine, *run);
    if (!player.sameBuild()) {
        const std::string note = "replay of build " + run->header.build + " in build " +
                                 std::string(ReplayBuild()) + ": it may play differently";
        if (o.json)
            out << Json{{"event", "build"},
                        {"recorded", run->header.build},
                        {"this", ReplayBuild()}}
                       .dump()
                << "\n";
        else
            out << note << "\n";
    }
    SaveStore& save = engine.save();
    if (!player.Restart(error)) {
        err << "dustrun replay: " << o.file.string() << ": " << error << "\n";
        return 2;
    }
    const float moneyBefore = save.LoadFloat(savekey::kMoney);
    Scene& level = *player.level();
    RaceWatch watch(level, run->header.mode, out, o.json);
    watch.Report("start", {{"mode", run->header.mode},
                           {"car", save.LoadInt(savekey::kCurrentCar)},
                           {"wins", save.LoadInt(savekey::kRaceWins)},
                           {"money", static_cast<double>(moneyBefore)}});
    watch.Poll();
    bool fellBack = false;
    while (player.PlayFrame()) {
        if (player.keyframesOnly()) continue;
        // Has to precede Poll: once another scene is current, `level` and the components the
        // watcher points to may be gone.
        if (engine.scenes().current() != &level) break;
        watch.Poll();
        // The same build plays on after a divergence, so its events and money still come from the
        // simulation; another build changes to keyframes, once.
        if (player.divergence() && !player.sameBuild() && !fellBack) {
            fellBack = true;
            watch.Freeze();
            player.KeyframesOnly();
        }
    }
    if (!fellBack) {
        const float moneyAfter = save.LoadFloat(savekey::kMoney);
        watch.Report("money", {{"before", static_cast<double>(moneyBefore)},
                               {"after", static_cast<double>(moneyAfter)},
                               {"won", static_cast<double>(moneyAfter - moneyBefore)}});
    }

    const auto& d = player.divergence();
    // Results are compared when no car strayed; a divergence in position is reported by itself.
    const std::string resultDiff = d ? std::string() : player.ResultDifference();
    const double endTime = run->result.endTime;
    if (o.json) {
        Json verdict = {{"event", "replay"}};
        if (d) {
            verdict["result"] = "diverged";
            verdict["time"] = Round(d->time, 100);
            verdict["car"] = d->car;
            verdict["off_m"] = Round(d->off, 1000);
        } else if (!resultDiff.empty()) {
            verdict["result"] = "diverged";
            verdict["time"] = Round(endTime, 100);
            verdict["difference"] = resultDiff;
        } else {
            verdict["result"] = "verified";
        }
        if (fellBack) verdict["keyframes"] = true;
        out << verdict.dump() << "\n";
    } else {
        char line[160];
        if (d) {
            std::snprintf(line, sizeof line, "replay diverged at %.2f s: car %d off by %.3f m",
                          d->time, d->car, d->off);
            out << line << "\n";
        } else if (!resultDiff.empty()) {
            std::snprintf(line, sizeof line, "replay diverged at %.2f s: ", endTime);
            out << line << resultDiff << "\n";
        } else {
            out << "replay verified\n";
        }
        if (fellBack)
            out << "another build's run: the rest was played from its keyframes, without physics; "
                   "the recorded result: "
                << (run->result.message.empty() ? "none" : run->result.message) << "\n";
    }
    if (d || !resultDiff.empty()) return player.sameBuild() ? 1 : 0;
    return 0;
}

}  // namespace dustrun
