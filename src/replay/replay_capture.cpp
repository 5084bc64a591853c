/*
 * Fills a ReplayRun while a level plays. Begin must come first: it looks up the level's parts and
 * reserves the lists. BeforeFrame then appends one frame record, and each Simulate that follows
 * counts itself into that record and adds the step's input, poses and race events. Both call
 * FindCars until the player's car has spawned. Presses and drives are noticed by comparing running
 * counters with the values last seen. WatchResult latches the outcome, and Finish closes the run,
 * after which frames and steps add nothing.
 */
#include "replay/replay_capture.h"

#include "level/levelmanagerscript.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "tags/tags.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rallyscript.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

// Ten minutes at first, five more whenever a list is full.
constexpr std::size_t kFirstSteps = 10 * 60 * 50;
constexpr std::size_t kMoreSteps = 5 * 60 * 50;

// Makes room for one more element by a fixed chunk, in place of the vector's own growth, which
// would scale with the list.
template <class T>
void Room(std::vector<T>& list, std::size_t first, std::size_t more) {
    if (list.capacity() == 0) list.reserve(first);
    if (list.size() == list.capacity()) list.reserve(list.capacity() + more);
}

// The first match in root order, or null when the level has no finish line of this type;
// WatchResult skips a null one.
template <class T, class IsFinish>
T* FinishOf(Scene& scene, IsFinish isFinish) {
    std::vector<T*> all;
    for (SceneObject* root : scene.roots()) root->FindAllInChildren(all, true);
    for (T* t : all)
        if (isFinish(*t)) return t;
    return nullptr;
}

CarPose PoseOf(const RigidBody& body) {
    CarPose p;
    p.position = body.transform().position();
    p.rotation = body.transform().rotation();
    p.velocity = body.velocity();
    return p;
}

}  // namespace

void ReplayCapture::Begin(ReplayRun& run, bool inputs) {
    run_ = &run;
    inputs_ = inputs;
    level_ = scene_.FindFirst<levelmanagerscript>();
    raceFinish_ = FinishOf<racecopmpletescript>(
        scene_, [](const racecopmpletescript& r) { return r.isfinishline; });
    lapFinish_ = FinishOf<lapscript>(scene_, [](const lapscript& l) { return l.isfinish; });
    rallyFinish_ =
        FinishOf<rallyscript>(scene_, [](const rallyscript& r) { return r.isfinishline; });
    Reserve();
}

void ReplayCapture::Reserve() {
    run_->frames.reserve(kFirstSteps * 6 / 5);  // 60 frames for every 50 steps
    run_->steps.reserve(inputs_ ? kFirstSteps : 0);
    run_->track.reserve(kFirstSteps / kReplayTrackSteps);
    run_->keyframeSteps.reserve(kFirstSteps / kReplayKeyframeSteps);
}

bool ReplayCapture::FindCars() {
    if (found_) return true;
    auto* spawner = scene_.FindFirst<spawnscript>();
    // The car may not exist yet, so this is no error: the next frame or step asks again.
    if (!spawner || !spawner->spawnedcar) return false;
    car_ = spawner->spawnedcar->Find<CarController>();
    help_ = spawner->helper;
    user_ = spawner->controller;
    if (!car_) return false;
    found_ = true;
    bodies_.clear();
    if (auto* body = car_->Find<RigidBody>()) bodies_.push_back(body);
    // The opponents in the scene's order, which a re-simulation repeats.
    std::vector<CarController*> all;
    for (SceneObject* root : scene_.roots()) root->FindAllInChildren(all);
    for (CarController* c : all) {
        // The player's car is already car 0 and must not be numbered twice.
        if (c == car_.get() || !c->object().HasTag(tag::kAiCar)) continue;
        if (auto* body = c->Find<RigidBody>()) bodies_.push_back(body);
        if (static_cast<int>(bodies_.size()) == kReplayMaxCars) break;
    }
    last_.assign(bodies_.size(), CarPose{});
    // Only a recording sets the count. A replay keeps the one its header came with, so its
    // keyframes have the same number of poses as the file's.
    if (inputs_) run_->header.cars = static_cast<int>(bodies_.size());
    run_->keyframePoses.reserve(run_->keyframeSteps.capacity() * bodies_.size());
    // The counters' present values become the baseline, so that presses and drives from before the
    // car was found are not taken for new ones.
    if (help_) resets_ = help_->resetPresses();
    drives_ = car_->driveCount();
    return true;
}

bool ReplayCapture::BeforeFrame(float realDt) {
    if (!capturing()) return false;
    if (level_ && level_->raceended) {
        ended_ = true;
        // Needs ended_ set, since only then does it copy the end panel's texts and the place.
        WatchResult();
        Finish();
        return false;
    }
    FindCars();
    ReplayFrame f;
    f.realDt = realDt;
    f.timeScale = scene_.time().timeScale;
    if (car_) {
        if (CarUserControl::h != 0.0f) f.flags |= kFrameHandbrakeGrip;
        if (car_->nosfactor != 1.0f) f.flags |= kFrameNos;
    }
    // Sees presses made since the last step; those made during a step are caught in Simulate. Both
    // move resets_ on, so no press is reported twice, and several between two steps give one flag.
    if (help_ && help_->resetPresses() != resets_) {
        resets_ = help_->resetPresses();
        f.flags |= kFrameResetPressed;
    }
    Room(run_->frames, kFirstSteps, kMoreSteps);
    run_->frames.push_back(f);
    return true;
}

void ReplayCapture::Simulate(float) {
    // A step is counted into the newest frame, so one that comes before the first BeforeFrame is
    // dropped.
    if (!capturing() || run_->frames.empty()) return;
    FindCars();
    ReplayFrame& frame = run_->frames.back();
    if (frame.steps < 255) ++frame.steps;
    const std::uint32_t step = step_++;
    if (inputs_) {
        ReplayStep s;
        // A changed count means the car was driven during this step. Otherwise the input stays at
        // its default and the missing flag tells the replay not to drive at all.
        if (car_ && car_->driveCount() != drives_) {
            s.input = car_->driveInput();
            s.flags |= kStepDriven;
        }
        if (help_ && help_->resetPresses() != resets_) s.flags |= kStepResetPressed;
        Room(run_->steps, kFirstSteps, kMoreSteps);
        run_->steps.push_back(s);
    }
    // Moved on even when inputs are not kept, because BeforeFrame compares with resets_ in either
    // case.
    if (car_) drives_ = car_->driveCount();
    if (help_) resets_ = help_->resetPresses();

    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]) last_[i] = PoseOf(*bodies_[i]);
    // Counting from 1 puts the first sample at the end of a full interval: with an interval of 5
    // the samples are steps 4, 9, 14.
    if (!last_.empty() && (step + 1) % kReplayTrackSteps == 0) {
        Room(run_->track, kFirstSteps / kReplayTrackSteps, kMoreSteps / kReplayTrackSteps);
        run_->track.push_back({step, last_[0].position, last_[0].rotation});
    }
    if ((step + 1) % kReplayKeyframeSteps == 0) {
        Room(run_->keyframeSteps, kFirstSteps / kReplayKeyframeSteps,
             kMoreSteps / kReplayKeyframeSteps);
        run_->keyframeSteps.push_back(step);
        const std::size_t cars = static_cast<std::size_t>(run_->header.cars);
        Room(run_->keyframePoses, kFirstSteps / kReplayKeyframeSteps * cars,
             kMoreSteps / kReplayKeyframeSteps * cars);
        // Every keyframe gets exactly header.cars poses, padded with default ones, so that
        // keyframe and car number alone locate a pose.
        for (std::size_t i = 0; i < cars; ++i)
            run_->keyframePoses.push_back(i < last_.size() ? last_[i] : CarPose{});
    }
    WatchResult();
}

// Runs after each captured step and once more at the end. A negative goTime means "Go!" has not
// been seen.
void ReplayCapture::WatchResult() {
    ReplayResult& r = run_->result;
    const double now = scene_.time().Now();
    if (level_ && r.goTime < 0.0f && level_->racestart) r.goTime = static_cast<float>(now);
    // Latched at the first decision, so later steps cannot move the finish time: "Go!" at 4.0 and
    // a decision at 64.5 give 60.5.
    if (!decided_) {
        bool decided = false, finished = false;
        if (raceFinish_ && raceFinish_->endgame) {
            decided = true;
            finished = raceFinish_->victory;
        } else if (rallyFinish_ && rallyFinish_->endgame) {
            decided = true;
            finished = rallyFinish_->victory;
        } else if (lapFinish_ && lapFinish_->playerlaps >= lapFinish_->laps) {
            decided = finished = true;
        }
        if (decided) {
            decided_ = true;
            r.finished = finished && r.goTime >= 0.0f;
            if (r.finished) r.finishTime = static_cast<float>(now) - r.goTime;
        }
    }
    if (ended_ && level_) {
        r.ended = true;
        if (level_->winmessage) r.message = level_->winmessage->text;
        if (level_->winamount) r.prize = level_->winamount->text;
        if (lapFinish_) r.place = lapFinish_->lapraceposition;
        // This race keeps no place of its own, so it follows from the victory flag.
        if (raceFinish_ && raceFinish_->endgame) r.place = raceFinish_->victory ? 1 : 2;
        if (rallyFinish_) r.rallyMinutes = rallyFinish_->timebonus;
    }
}

void ReplayCapture::Finish() {
    // Does nothing before Begin or on a second call, so the end time is set once.
    if (!run_ || finished_) return;
    // A race whose end panel came up in the last frame ran.
    if (level_ && level_->raceended && !ended_) {
        ended_ = true;
        WatchResult();
    }
    finished_ = true;
    run_->result.endTime = scene_.time().time;
}

}  // namespace dustrun
