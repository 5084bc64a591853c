/*
 * Runs a recorded run as a session that the desktop window can drive, on an engine of its own.
 * Open reads the run, makes the scratch folder and then builds the kept replay over both, and the
 * destructor takes them down in the reverse sense. Frame and Seek both move the replay and then
 * call Watch, which decides whether to go on simulating or to show recorded poses. Camera switches
 * are counted here and copied into the replay's mark, so that a seek can repeat those the restored
 * state lacks.
 */
#include "app/replay_window.h"

#include <cstdio>
#include <cstdlib>

#include "app/kept_replay.h"
#include "app/replay_player.h"
#include "desktop/desktop_runner.h"
#include "platform/core/kept_heap.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "replay/replay_file.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

std::filesystem::path MakeScratchFolder() {
    // mkdtemp writes the folder's real name over the six X's, so it needs a buffer it may change.
    // An empty path means failure, which Open turns into its error.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dustrun-watch-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return {};
}

spawnscript* Spawner(Scene* level) { return level ? level->FindFirst<spawnscript>() : nullptr; }

std::string ModeName(const std::string& mode) {
    if (mode == "race") return "Race";
    if (mode == "lap") return "Lap race";
    if (mode == "rally") return "Rally";
    if (mode == "drift") return "Drift";
    if (mode == "freeroam") return "Free roam";
    return mode;
}

}  // namespace

std::unique_ptr<WindowReplay> WindowReplay::Open(const std::filesystem::path& file,
                                                 const std::filesystem::path& assets,
                                                 std::string& error) {
    // Owned from the start, so an early return below runs the destructor and a scratch folder
    // already made is removed.
    std::unique_ptr<WindowReplay> r(new WindowReplay());
    std::optional<ReplayRun> run = ReadReplayFile(file, error);
    if (!run) return nullptr;
    r->run_ = std::make_unique<ReplayRun>(std::move(*run));
    r->profile_ = MakeScratchFolder();
    if (r->profile_.empty()) {
        error = "cannot make a temporary profile to play it in";
        return nullptr;
    }
    // ReplayPlayer keeps a reference to its run, so the run sits on the heap in run_ and must
    // outlive replay_.
    r->replay_ = KeptReplay::Open(*r->run_, assets, r->profile_, false, error);
    if (!r->replay_) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    std::string car;
    for (const auto& [key, text] : r->run_->header.keys)
        if (key == "currentcar") car = text;
    // Mode "lap" with currentcar text 3 gives "Lap race, car 3"; without that key it is "Lap
    // race".
    r->title_ = ModeName(r->run_->header.mode) + (car.empty() ? "" : ", car " + car);
    return r;
}

WindowReplay::~WindowReplay() {
    // The replay goes first, while the profile folder under its engine still exists. A failed
    // removal ends up in ec and is ignored.
    replay_.reset();
    std::error_code ec;
    if (!profile_.empty()) std::filesystem::remove_all(profile_, ec);
}

Engine& WindowReplay::engine() { return replay_->engine(); }
KeptHeap* WindowReplay::Heap() { return replay_->heap(); }

double WindowReplay::Time() const {
    const ReplayPlayer& p = replay_->player();
    // After the last frame the recorded end time is given, whatever the level's own clock reads.
    return p.done() ? Duration() : p.time();
}
double WindowReplay::Duration() const { return replay_->player().duration(); }

void WindowReplay::Watch() {
    // Another build's run that leaves its recording goes on from its keyframes, as headless.
    ReplayPlayer& p = replay_->player();
    // A run of this same build goes on simulating after a divergence, and Note tells when it left
    // the recording.
    if (p.divergence() && !p.sameBuild() && !p.keyframesOnly()) {
        KeptHeap::Inside in(replay_->heap());
        p.KeyframesOnly();
    }
}

double WindowReplay::Frame(Engine&) {
    // Zero seconds means that no frame was left to play.
    if (!replay_->PlayFrame()) return 0.0;
    Watch();
    return replay_->player().lastFrameSeconds();
}

bool WindowReplay::Seek(Engine&, double time, std::string& error) {
    // A jump puts back the nearest earlier kept state and plays on from there, undrawn.
    if (!replay_->Seek(time, error)) return false;
    // The frames played on the way to the new time may have diverged too.
    Watch();
    // The cameras chosen since that state was kept are chosen again.
    for (int i = replay_->markAtSeek(); i < cameraSwitches_; ++i) NextCameraOnly();
    return true;
}

// Switches without counting, so Seek can use it for repeats: with 5 switches counted and a state
// kept after 3, it runs twice and the count stays 5.
void WindowReplay::NextCameraOnly() {
    KeptHeap::Inside in(replay_->heap());
    if (spawnscript* s = Spawner(replay_->player().level())) s->switchcamera();
}

SceneObject* WindowReplay::Focus(Engine&) {
    spawnscript* s = Spawner(replay_->player().level());
    return s ? static_cast<SceneObject*>(s->spawnedcar) : nullptr;
}

void WindowReplay::NextCamera(Engine&) {
    replay_->mark = ++cameraSwitches_;
    NextCameraOnly();
}

std::string WindowReplay::Title() const { return title_; }

std::string WindowReplay::Note() const {
    const ReplayPlayer& p = replay_->player();
    // The first state that applies is the one shown, so recorded poses hide the divergence that
    // led to them. A run of the same build that is still on its recording gets no note.
    if (p.keyframesOnly()) return "another build: recorded poses, no physics";
    if (const auto& d = p.divergence()) {
        char text[96];
        std::snprintf(text, sizeof text, "left the recording at %.1f s", d->time);
        return text;
    }
    if (!p.sameBuild()) return "recorded by build " + run_->header.build;
    return {};
}

int RunReplayWindow(const std::filesystem::path& file, const std::filesystem::path& assets,
                    const DesktopOptions& window, double at, bool orbit) {
    std::string error;
    std::unique_ptr<WindowReplay> replay = WindowReplay::Open(file, assets, error);
    if (!replay) {
        std::fprintf(stderr, "dustrun replay: %s\n", error.c_str());
        return 2;
    }
    // A start of zero or less needs no seek, as Open has already started the run.
    if (at > 0.0 && !replay->Seek(replay->engine(), at, error)) {
        std::fprintf(stderr, "dustrun replay: %s: %s\n", file.string().c_str(), error.c_str());
        return 2;
    }
    DesktopOptions options = window;
    // Only a bare pointer is handed over; the replay stays alive here until RunDesktop returns.
    options.replay = replay.get();
    options.replayOrbit = orbit;
    return RunDesktop(replay->engine(), options);
}

}  // namespace dustrun
