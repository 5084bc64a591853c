#include "app/replay_window.h"

#include <cstdio>
#include <cstdlib>

#include "app/replay_player.h"
#include "desktop/desktop_runner.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "replay/replay_file.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

std::filesystem::path MakeScratchFolder() {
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
    std::unique_ptr<WindowReplay> r(new WindowReplay());
    std::optional<ReplayRun> run = ReadReplayFile(file, error);
    if (!run) return nullptr;
    r->run_ = std::make_unique<ReplayRun>(std::move(*run));
    r->profile_ = MakeScratchFolder();
    if (r->profile_.empty()) {
        error = "cannot make a temporary profile to play it in";
        return nullptr;
    }
    if (!WriteReplayProfile(*r->run_, r->profile_, error)) return nullptr;
    r->engine_ = std::make_unique<Engine>(ReplayEngineConfig(*r->run_, assets, r->profile_, false));
    r->player_ = std::make_unique<ReplayPlayer>(*r->engine_, *r->run_);
    if (!r->player_->Restart(error)) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    std::string car;
    for (const auto& [key, text] : r->run_->header.keys)
        if (key == "currentcar") car = text;
    r->title_ = ModeName(r->run_->header.mode) + (car.empty() ? "" : ", car " + car);
    return r;
}

WindowReplay::~WindowReplay() {
    player_.reset();
    engine_.reset();
    std::error_code ec;
    if (!profile_.empty()) std::filesystem::remove_all(profile_, ec);
}

double WindowReplay::Time() const { return player_->done() ? Duration() : player_->time(); }
double WindowReplay::Duration() const { return player_->duration(); }

void WindowReplay::Watch() {
    // Another build's run that leaves its recording goes on from its keyframes, as headless.
    if (player_->divergence() && !player_->sameBuild() && !player_->keyframesOnly())
        player_->KeyframesOnly();
}

double WindowReplay::Frame(Engine&) {
    if (!player_->PlayFrame()) return 0.0;
    Watch();
    return player_->lastFrameSeconds();
}

bool WindowReplay::Seek(Engine& engine, double time, std::string& error) {
    // Back means from the start again; the run is re-simulated up to the time, undrawn.
    if (time < player_->time()) {
        if (!player_->Restart(error)) return false;
        for (int i = 0; i < cameraSwitches_; ++i) NextCameraOnly();
    }
    while (!player_->done() && player_->time() < time) {
        player_->PlayFrame();
        Watch();
    }
    (void)engine;
    return true;
}

void WindowReplay::NextCameraOnly() {
    if (spawnscript* s = Spawner(player_->level())) s->switchcamera();
}

SceneObject* WindowReplay::Focus(Engine&) {
    spawnscript* s = Spawner(player_->level());
    return s ? static_cast<SceneObject*>(s->spawnedcar) : nullptr;
}

void WindowReplay::NextCamera(Engine&) {
    ++cameraSwitches_;
    NextCameraOnly();
}

std::string WindowReplay::Title() const { return title_; }

std::string WindowReplay::Note() const {
    if (player_->keyframesOnly()) return "another build: recorded poses, no physics";
    if (const auto& d = player_->divergence()) {
        char text[96];
        std::snprintf(text, sizeof text, "left the recording at %.1f s", d->time);
        return text;
    }
    if (!player_->sameBuild()) return "recorded by build " + run_->header.build;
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
    if (at > 0.0 && !replay->Seek(replay->engine(), at, error)) {
        std::fprintf(stderr, "dustrun replay: %s: %s\n", file.string().c_str(), error.c_str());
        return 2;
    }
    DesktopOptions options = window;
    options.replay = replay.get();
    options.replayOrbit = orbit;
    return RunDesktop(replay->engine(), options);
}

}  // namespace dustrun
