/*
 * Plays a recorded run again inside an engine and measures how far it strays from the recording.
 * Restart puts back the saved profile, random state and clock, loads the scene, plays the first
 * frame and attaches the replay driver; PlayFrame follows it, one call per recorded frame. A
 * simulated frame presses the recorded buttons, ticks with the recorded length and lets
 * ReplayCapture write into replayed_, which Compare holds against run_. KeyframesOnly swaps the
 * simulation for placing the cars from recorded poses.
 */
#include "app/replay_player.h"

#include <cmath>

#include "app/autopilot.h"
#include "app/autopilot_recovery.h"
#include "app/object_path.h"
#include "platform/core/data_error.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/atomic_file.h"
#include "platform/save/save_store.h"
#include "replay/replay_capture.h"
#include "replay/replay_driver.h"
#include "replay/replay_poses.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

bool WriteReplayProfile(const ReplayRun& run, const std::filesystem::path& folder,
                        std::string& error) {
    // The reader let through only the game's own key names, so each names a file right here.
    for (const auto& [key, text] : run.header.keys)
        if (!WriteFileAtomically(folder / key, text, error)) return false;
    return true;
}

EngineConfig ReplayEngineConfig(const ReplayRun& run, const std::filesystem::path& assets,
                                const std::filesystem::path& profile, bool headless) {
    EngineConfig config;
    config.assets = assets;
    config.saveFolder = profile;
    config.seed = run.header.seed;
    config.headless = headless;
    return config;
}

ReplayPlayer::ReplayPlayer(Engine& engine, const ReplayRun& run) : engine_(engine), run_(run) {}
ReplayPlayer::~ReplayPlayer() = default;

// Game time of the run: the keyframe clock in keyframe mode, otherwise the level's own, and 0 when
// the level is not loaded or no longer current.
double ReplayPlayer::time() const {
    if (keyframesOnly_) return keyframeTime_;
    return level_ && engine_.scenes().current() == level_ ? level_->time().time : 0.0;
}

bool ReplayPlayer::Restart(std::string& error) {
    const ReplayHeader& h = run_.header;
    std::string why;
    if (!WriteReplayProfile(run_, engine_.save().Folder(), why)) {
        error = why;
        return false;
    }
    // The state the recording's level began in.
    engine_.random().SetState(h.random);
    GameTime& t = engine_.time();
    t.realtimeSinceStartup = h.realtimeAtStart;
    t.frameCount = static_cast<long>(h.frameCountAtStart);
    t.fixedStepCount = static_cast<long>(h.fixedStepCountAtStart);
    CarUserControl::v = h.userV;
    CarUserControl::b = h.userB;
    CarUserControl::h = h.userH;
    frame_ = compared_ = 0;
    keyframesOnly_ = false;
    keyframeTime_ = 0.0;
    divergence_.reset();
    replayed_ = std::make_unique<ReplayRun>();
    replayed_->header = h;
    try {
        // Loads after the random state, counters and shared inputs are set, so whatever the scene
        // reads of them as it starts is the recorded value. Bad scene data comes back as an error
        // text rather than an exception.
        engine_.scenes().LoadNow(h.scene);
    } catch (const DataError& e) {
        error = e.Describe();
        return false;
    }
    level_ = engine_.scenes().current();
    capture_ = &level_->System<ReplayCapture>();
    capture_->Begin(*replayed_, false);
    // With no frame to play, Restart still succeeds, and no driver is attached.
    if (!PlayFrame()) return true;
    // The car exists once the first frame has run: from now on the recording drives it, and
    // the fields the recording's command line set are set again.
    capture_->FindCars();
    if (h.driver == "autopilot") {
        // The opponents yield to an AI-driven car, so the AI sits in the car again, idle: the
        // replay's driver takes the car over from it, and it presses no reset of its own.
        if (!AttachModeAutopilot(*level_, h.mode)) {
            error = "the run's autopilot has no car or route in mode " + h.mode;
            return false;
        }
        if (auto* spawner = level_->FindFirst<spawnscript>(); spawner && spawner->spawnedcar)
            if (auto* recovery = spawner->spawnedcar->Find<AutopilotRecovery>())
                recovery->SetEnabled(false);
    }
    if (CarController* car = capture_->playerCar())
        ReplayDriver::Attach(*car, capture_->playerHelp(), run_, h.fixedStepCountAtStart);
    for (const std::string& set : h.sets) {
        bool malformed = false;
        if (auto e = WriteSetting(*level_, set, malformed)) {
            error = "the run's field setting " + set +
                    (malformed ? " is not Path:Component.field=JSON" : ": " + e.message);
            return false;
        }
    }
    return true;
}

// Calls the car's button methods when the recorded flag and the car's present state disagree, so a
// button held over many frames is pressed once. With kFrameNos set and nosfactor at 1, nosmod() is
// called; once nosfactor has another value, further flagged frames call nothing. A reset has no
// state to compare with and is passed on for each frame that carries it.
void ReplayPlayer::PressAsRecorded(const ReplayFrame& f) {
    CarController* car = capture_->playerCar();
    if (!car) return;
    const bool grip = (f.flags & kFrameHandbrakeGrip) != 0;
    if (CarUserControl* user = capture_->playerInput(); user && grip != (CarUserControl::h != 0.0f))
        grip ? user->hbrake() : user->nothbrake();
    const bool nos = (f.flags & kFrameNos) != 0;
    if (nos != (car->nosfactor != 1.0f)) nos ? car->nosmod() : car->notnos();
    if ((f.flags & kFrameResetPressed) && capture_->playerHelp())
        capture_->playerHelp()->carReset();
}

// Returns false when nothing was played; the frame in which the level is left still returns true,
// and the next call returns false.
bool ReplayPlayer::PlayFrame() {
    if (done() || !level_ || engine_.scenes().current() != level_) return false;
    const ReplayFrame& f = run_.frames[frame_++];
    lastFrameSeconds_ = f.realDt;
    if (keyframesOnly_) {
        // Caps long frames at the level clock's maximum: 0.5 s with a maximum of 0.1 s and a time
        // scale of 1 adds 0.1 s.
        keyframeTime_ += std::min(f.realDt, level_->time().maximumDeltaTime) * f.timeScale;
        PlaceFromKeyframes();
        return true;
    }
    PressAsRecorded(f);
    level_->time().timeScale = f.timeScale;  // a pause or slow motion of the recording
    capture_->BeforeFrame(f.realDt);
    engine_.Tick(f.realDt);
    // Checked before anything else touches the level, since the tick may have replaced it.
    if (engine_.scenes().current() != level_) {
        // The level left for another scene: the run is over.
        frame_ = run_.frames.size();
        level_ = nullptr;
        return true;
    }
    Compare();
    if (done()) capture_->Finish();
    return true;
}

// Compares the keyframes that both runs have by now and moves compared_ past them, so none is
// checked twice. The first divergence is kept; later keyframes are skipped over.
void ReplayPlayer::Compare() {
    const ReplayRun& got = *replayed_;
    for (; compared_ < got.keyframes() && compared_ < run_.keyframes(); ++compared_) {
        if (divergence_) continue;
        const bool sameStep = got.keyframeSteps[compared_] == run_.keyframeSteps[compared_];
        for (int c = 0; c < run_.header.cars && !divergence_; ++c) {
            const Vec3 d = got.pose(compared_, c).position - run_.pose(compared_, c).position;
            const float off = glm::length(d);
            // A keyframe taken at another physics step counts as diverged even if the positions
            // agree. The negated test also catches a NaN distance, which `off > kReplayTolerance`
            // would let through.
            if (!sameStep || !(off <= kReplayTolerance))
                divergence_ =
                    ReplayDivergence{ReplayStepTime(run_.keyframeSteps[compared_]), c, off};
        }
    }
}

void ReplayPlayer::KeyframesOnly() {
    if (keyframesOnly_) return;
    keyframesOnly_ = true;
    keyframeTime_ = time();
    if (level_) level_->time().timeScale = 0.0f;  // the physics stands still from here on
    PlaceFromKeyframes();
}

// Sets the bodies' poses directly for the time in keyframeTime_; a car without a body is left out.
void ReplayPlayer::PlaceFromKeyframes() {
    if (!capture_) return;
    for (int c = 0; c < run_.header.cars; ++c)
        if (RigidBody* body = capture_->body(c)) {
            const CarPose p = KeyframePoseAt(run_, c, keyframeTime_);
            body->transform().SetPositionAndRotation(p.position, p.rotation);
        }
}

std::string ReplayPlayer::ResultDifference() const {
    const ReplayResult& want = run_.result;
    const ReplayResult& got = replayed_ ? replayed_->result : want;
    auto differ = [](const std::string& what, const std::string& a, const std::string& b) {
        return what + " " + a + ", recorded " + b;
    };
    if (got.ended != want.ended)
        return differ("the race", got.ended ? "ended" : "did not end",
                      want.ended ? "ended" : "did not");
    if (got.finished != want.finished)
        return differ("the player", got.finished ? "finished" : "did not finish",
                      want.finished ? "finished" : "did not");
    if (std::fabs(got.finishTime - want.finishTime) > 0.001f)
        return differ("finish time", std::to_string(got.finishTime),
                      std::to_string(want.finishTime));
    if (got.place != want.place)
        return differ("place", std::to_string(got.place), std::to_string(want.place));
    if (got.prize != want.prize) return differ("prize", got.prize, want.prize);
    if (got.message != want.message) return differ("message", got.message, want.message);
    if (std::fabs(got.rallyMinutes - want.rallyMinutes) > 0.001f)
        return differ("rally minutes", std::to_string(got.rallyMinutes),
                      std::to_string(want.rallyMinutes));
    return {};
}

}  // namespace dustrun
