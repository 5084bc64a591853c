/*
 * Runs the race against a ghost. Start() loads the mode's best run unless UseGhost() has already
 * supplied one, and Begin() decides whether it may drive, times its gate passes ahead of the race
 * and builds its body. Update() notices "Go!", fixes the time both cars are measured from and
 * moves the ghost along its track. PhysicsStep() samples the player's car against the same gates
 * and passes each crossing to Split(), which updates the gap, the labels and finally the verdict.
 * `hasghost` switches all of this off when Begin() refuses the ghost.
 */
#include "ghost/ghostrace.h"

#include <algorithm>
#include <utility>

#include "ghost/ghost_look.h"
#include "ghost/ghost_source.h"
#include "level/levelmanagerscript.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

constexpr Vec3 kAheadColour{0.35f, 0.95f, 0.45f};
constexpr Vec3 kBehindColour{1.0f, 0.4f, 0.3f};
constexpr float kGhostSampleStep = 0.02f;  // s of the ghost's run between gate checks
constexpr std::size_t kPassesKept = 512;   // gate passes a race holds without allocating

}  // namespace

SceneObject* GhostRace::PlayerCar() const {
    return level && level->carmanager ? static_cast<SceneObject*>(level->carmanager->spawnedcar)
                                      : nullptr;
}

// Expects `level` to be set. The null result for other modes is what makes Begin() refuse a ghost
// there.
std::vector<Ref<SceneObject>>* GhostRace::GatesOfMode() {
    const std::string& mode = level->racemode;
    if (mode == "race") return &racegates;
    if (mode == "lap") return &lapgates;
    if (mode == "rally") return &rallygates;
    return nullptr;
}

void GhostRace::UseGhost(LoadedGhost ghost) {
    ghost_ = std::move(ghost);
    hasghost = !ghost_.track.empty();
    // Clears the reason left by an earlier refusal, so Begin() starts with a clean slate for the
    // new ghost.
    skipped.clear();
    // Before Start() the ghost is only stored, as Start() will call Begin() itself; between
    // Start() and "Go!" it has to be set up here.
    if (started_ && !going_) Begin();
}

void GhostRace::Start() {
    playerPasses_.reserve(kPassesKept);
    lastPass_.reserve(1);
    if (!hasghost) {
        std::optional<LoadedGhost> best = LoadModeGhost(engine(), level->racemode, skipped);
        if (best) UseGhost(std::move(*best));
    }
    // Set after the UseGhost() call above, so a ghost from the profile is set up once, by the
    // Begin() below, and not twice.
    started_ = true;
    Begin();
}

void GhostRace::Begin() {
    std::vector<Ref<SceneObject>>* gates = GatesOfMode();
    if (!gates) {
        skipped = "no ghost in this mode";
        hasghost = false;
        return;
    }
    SaveStore& save = engine().save();
    // Both switches are off until a player sets them: a missing key is no news for the log.
    const auto on = [&](std::string_view key) { return save.Exists(key) && save.LoadBool(key); };
    // Checked before hasghost, so the hidden setting is the reason given even when no best run was
    // found.
    if (on(savekey::kHideGhosts)) {
        skipped = "ghosts are hidden in the settings";
        hasghost = false;
        return;
    }
    if (!hasghost) {
        // Keeps the more exact reason LoadModeGhost() may have left, such as a file that could not
        // be read.
        if (skipped.empty()) skipped = "no best run yet";
        return;
    }
    const int car = save.LoadInt(savekey::kCurrentCar);
    if (ghost_.carindex != car && !on(savekey::kAnyCarGhost)) {
        skipped =
            "the best run was made with another car (" + std::to_string(ghost_.carindex) + ")";
        DebugLog::Write("ghost: " + skipped + ", not with car " + std::to_string(car) +
                        "; no ghost");
        hasghost = false;
        return;
    }
    ghostcar = ghost_.carindex;
    std::vector<SceneObject*> objects;
    for (SceneObject* o : *gates) objects.push_back(o);
    int missing = 0;
    // The player and the ghost are timed by the same gate list, so the gate indices in their
    // passes can be compared directly.
    gates_ = CheckpointGates::FromObjects(objects, missing);
    if (missing > 0)
        DebugLog::Write("ghost: " + std::to_string(missing) +
                        " checkpoints have no box to time; they are left out");
    // The last gate kept counts as the finish: index 3 of 4 gates, or -1 when there are none.
    finishGate_ = gates_.size() - 1;
    // The whole run is timed here, before the start, so during the race a split is only a lookup.
    splits_.SetGhost(GhostPasses(ghost_.track, gates_, kGhostSampleStep));
    // Begin() can run again when UseGhost() replaces a ghost before "Go!"; the earlier body has to
    // go or two would stand on the course.
    if (ghostObject_) scene().Destroy(ghostObject_);
    if (SceneObject* player = PlayerCar()) ghostObject_ = MakeGhostLook(scene(), *player);
    ShowGhostAt(ghost_.track.start());
    DebugLog::Write("ghost: racing the best run from " + ghost_.file);
}

void GhostRace::ShowGhostAt(float t) {
    const GhostPose pose = ghost_.track.At(t);
    // Capped like the pose: for a track ending at 62 s, a t of 70 shows the last pose and a
    // progress of 62. Both values are set even when there is no body to move.
    progress = std::min(t, ghost_.track.end());
    ghostposition = pose.position;
    if (ghostObject_)
        ghostObject_->transform().SetPositionAndRotation(pose.position, pose.rotation);
}

void GhostRace::PhysicsStep() {
    if (!hasghost || !going_ || finished) return;
    SceneObject* car = PlayerCar();
    if (!car) return;
    const float t = static_cast<float>(scene().time().Now() - goTime_);
    // Sample() appends, so the list is emptied first and its front is this step's pass.
    lastPass_.clear();
    if (gates_.Sample(t, car->transform().position(), lastPass_)) {
        playerPasses_.push_back(lastPass_.front());
        Split(lastPass_.front());
    }
}

void GhostRace::Split(const GatePass& pass) {
    std::optional<float> s = splits_.Split(pass);
    if (!s) return;
    // A player's pass at 31.20 s against the ghost's at 31.57 gives -0.37: ahead, in green. A gap
    // of exactly 0 takes the behind colour and, at the finish, does not count as beaten.
    gap = *s;
    ++gaps;
    gaptext = GapText(gap);
    labelUntil_ = scene().time().Now() + labelseconds;
    if (gaplabel) {
        gaplabel->text = gaptext;
        gaplabel->color = gap < 0.0f ? kAheadColour : kBehindColour;
    }
    // The ghost's last pass is its finish: this run has finished against it.
    if (pass.gate == finishGate_ && splits_.atEnd()) {
        // A lap race may cross the finish gate once a round, so the gate alone does not end the
        // run; the ghost's last pass must be matched too.
        finished = true;
        beaten = gap < 0.0f;
        const std::string verdict = beaten ? "GHOST BEATEN" : "GHOST WINS";
        const Vec3 colour = beaten ? kAheadColour : kBehindColour;
        if (verdictlabel) {
            verdictlabel->text = verdict;
            verdictlabel->color = colour;
        }
        // The HUD goes when the end panel comes: the panel says it again, with the gap.
        if (endlabel) {
            endlabel->text = verdict + "   " + gaptext;
            endlabel->color = colour;
        }
    }
}

void GhostRace::Update() {
    if (!hasghost) return;
    const double now = scene().time().Now();
    // Happens once, on the first Update() that sees racestart. Restarting the gates drops any
    // earlier sample, so the path is timed from "Go!" on.
    if (!going_ && level->racestart) {
        going_ = true;
        goTime_ = now;
        gates_.Restart();
    }
    ShowGhostAt(going_ ? static_cast<float>(now - goTime_) : ghost_.track.start());
    // With labelseconds at 3, a split shown at 40 s is cleared by the first Update() after 43 s.
    // Once finished is set, the final gap stays up.
    if (gaplabel && !finished && now > labelUntil_) gaplabel->text.clear();
}

}  // namespace dustrun
