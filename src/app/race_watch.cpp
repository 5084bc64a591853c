/*
 * Turns the state of a running level into event lines by comparing what its components hold now
 * with what the previous Poll saw. The constructor finds the components and takes their starting
 * values, so changes count from that moment. Poll goes through the level's flags, checkpoints,
 * laps, coins, drift money and result, then the player's car, and keeps the new values for the
 * next call. Lines go out through Report, stamped with Now(), which stands still after Freeze.
 * Summary and CourseSummary still read the scene or the car, so they belong before the level is
 * left.
 */
#include "app/race_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "ai/aimanager.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "app/autopilot_recovery.h"
#include "app/drive_log.h"
#include "coins/coinscript.h"
#include "drift/driftmap.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rallyscript.h"
#include "vehicle/car_controller.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

template <class T>
std::vector<T*> Live(Scene& scene) {
    std::vector<T*> out;
    for (SceneObject* root : scene.roots()) root->FindAllInChildren(out);
    return out;
}

// Takes the finish line out of the list and returns it, so the rest can be counted as plain
// checkpoints: four objects with one finish leave three in `all`. Without a finish it returns null
// and the list keeps its content; with several, the last one found is returned and the earlier
// ones drop out of both.
template <class T, class IsFinish>
T* SplitFinish(std::vector<T*>& all, IsFinish isFinish) {
    T* finish = nullptr;
    std::vector<T*> checks;
    for (T* t : all) {
        if (isFinish(*t))
            finish = t;
        else
            checks.push_back(t);
    }
    all = checks;
    return finish;
}

}  // namespace

RaceWatch::RaceWatch(Scene& scene, std::string mode, std::ostream& out, bool json)
    : scene_(scene), time_(scene.time()), mode_(std::move(mode)), out_(out), json_(json) {
    level_ = scene.FindFirst<levelmanagerscript>();
    drift_ = scene.FindFirst<driftmap>();
    coins_ = Live<coinscript>(scene);
    raceChecks_ = Live<racecopmpletescript>(scene);
    raceFinish_ =
        SplitFinish(raceChecks_, [](const racecopmpletescript& r) { return r.isfinishline; });
    lapChecks_ = Live<lapscript>(scene);
    lapFinish_ = SplitFinish(lapChecks_, [](const lapscript& l) { return l.isfinish; });
    rallyChecks_ = Live<rallyscript>(scene);
    rallyFinish_ = SplitFinish(rallyChecks_, [](const rallyscript& r) { return r.isfinishline; });
    if (level_) intro_ = level_->intro;
    if (auto* spawner = scene.FindFirst<spawnscript>()) {
        car_ = spawner->spawnedcar;
        help_ = spawner->helper;
    }
    if (help_) playerCheck_ = help_->checkposition;
    // The two opponent lists run parallel to lapaimannagers, so an empty slot gets an entry too;
    // otherwise the indices in LivePosition would shift. Starting from the current checkposition
    // means the first change counts as a pass.
    if (level_ && mode_ == "lap") {
        for (aimanager* m : level_->lapaimannagers) {
            opponentChecks_.push_back(m ? m->checkposition() : Vec3(0.0f));
            opponentPasses_.push_back(0);
        }
    }
}

double RaceWatch::Now() const { return frozen_ ? frozenAt_ : time_.Now(); }

void RaceWatch::Freeze() {
    if (frozen_) return;
    frozenAt_ = time_.Now();
    frozen_ = true;
}

void RaceWatch::ExpectDriving(WaypointCircuit* route, float joinDistance) {
    driven_ = true;
    loopPoints_.clear();
    if (!route) return;
    constexpr float kLoopSpacing = 25.0f;  // m between the points a lap must pass
    route->GetRoutePosition(0.0f);         // the circuit learns its length at its first query
    // The length is cut into whole parts, at least three: 1010 m gives 40 points 25.25 m apart,
    // while 50 m gives 3 points about 16.7 m apart. The first lies at joinDistance; later ones may
    // have distances beyond the route's length, which are handed to GetRoutePosition as they are.
    const int n = std::max(3, static_cast<int>(route->Length() / kLoopSpacing));
    for (int i = 0; i < n; ++i)
        loopPoints_.push_back(route->GetRoutePosition(
            joinDistance + route->Length() * static_cast<float>(i) / static_cast<float>(n)));
}

bool RaceWatch::ShouldBeMoving() const {
    if (!driven_ || !car_ || frozen_) return false;
    if (mode_ == "freeroam" || mode_ == "drift") return true;
    return go_ && !decided_ && !ended_;  // racing: from "Go!" to the result
}

template <class T>
T* RaceWatch::CarPart(Ref<T>& part) {
    if (!part && car_) part = car_->Find<T>();
    return part.get();
}

void RaceWatch::WatchStandStill() {
    auto* controller = CarPart(controller_);
    // Moving, or having no reason to move, clears the timer and the reported flag, so one stand
    // gives one line and a later stand can give another. stoodStill_ is not cleared here: it
    // remembers that a stand was reported.
    if (!controller || !ShouldBeMoving() || controller->CurrentSpeed() >= kStillMph) {
        stillSince_ = -1.0;
        stillReported_ = false;
        return;
    }
    const double now = Now();
    if (stillSince_ < 0.0) stillSince_ = now;
    // The limit must be exceeded: a car standing since 20.0 s is reported at the first poll after
    // 30.0 s, not at 30.0 s itself.
    if (stillReported_ || now - stillSince_ <= kStandStillSeconds) return;
    stillReported_ = stoodStill_ = true;
    const Vec3 at = car_->transform().position();
    Report("stood still", {{"since", std::round(stillSince_ * 100.0) / 100.0},
                           {"x", std::round(at.x * 10.0f) / 10.0f},
                           {"z", std::round(at.z * 10.0f) / 10.0f}});
}

void RaceWatch::WatchLoops() {
    if (loopPoints_.empty() || !car_) return;
    constexpr float kReach = 15.0f;  // m from a lap point that counts as passing it
    // Just the next point in line is tested, on the ground plane, so cutting across the course
    // does not count: a missed point holds the loop up until the car comes within kReach of it.
    // The loop is counted on reaching the last point, and the search then starts again at the
    // first.
    Vec3 gap = loopPoints_[nextLoopPoint_] - car_->transform().position();
    gap.y = 0.0f;
    if (glm::length(gap) > kReach) return;
    if (++nextLoopPoint_ < loopPoints_.size()) return;
    nextLoopPoint_ = 0;
    ++loops_;
    Report("loop", {{"laps", loops_}});
}

// Counts a pass whenever a driver's checkposition differs from the one seen last, so it changes
// state and has to run at each poll: two changes between calls would count as one. Opponents level
// with the player are not ahead: with 5 passes for the player and 6, 5 and 4 for opponents still
// racing, the result is 1 + 1 = 2.
int RaceWatch::LivePosition() {
    if (help_ && help_->checkposition != playerCheck_) {
        playerCheck_ = help_->checkposition;
        ++playerPasses_;
    }
    int ahead = 0;
    for (std::size_t i = 0; i < opponentChecks_.size(); ++i) {
        aimanager* m = level_->lapaimannagers[i];
        if (m && m->checkposition() != opponentChecks_[i]) {
            opponentChecks_[i] = m->checkposition();
            ++opponentPasses_[i];
        }
        // One home before the player is ahead whatever the count (the finish line's place).
        const bool home = m && lapFinish_ && m->lap >= lapFinish_->laps;
        ahead += home || opponentPasses_[i] > playerPasses_;
    }
    return 1 + ahead;
}

// Writes one line, a JSON object or plain text, and flushes it so that a reader on a pipe sees the
// event at once. In JSON a field named `event` or `time` would replace the standard one, so
// callers need other names.
void RaceWatch::Report(const std::string& event, Json fields) {
    if (json_) {
        Json line = {{"event", event}, {"time", std::round(Now() * 100.0) / 100.0}};
        for (auto& [k, v] : fields.items()) line[k] = v;
        out_ << line.dump() << "\n";
    } else {
        char at[32];
        std::snprintf(at, sizeof at, "%8.2f s  ", Now());
        out_ << at << event;
        for (auto& [k, v] : fields.items())
            out_ << "  " << k << " " << (v.is_string() ? v.get<std::string>() : v.dump());
        out_ << "\n";
    }
    out_.flush();
}

void RaceWatch::Summary() {
    Json f = Json::object();
    if (auto* spawner = scene_.FindFirst<spawnscript>(); spawner && spawner->spawnedcar) {
        if (auto* tracker = spawner->spawnedcar->Find<WaypointProgressTracker>())
            f["route_m"] = std::round(tracker->progressDistance());
        if (auto* car = spawner->spawnedcar->Find<CarController>())
            f["mph"] = std::round(car->CurrentSpeed());
    }
    if (drift_) {
        f["drift_total"] = drift_->roundoffreward;
        f["unpaid"] = std::round(drift_->tempreward);
    }
    if (!loopPoints_.empty()) f["loops"] = loops_;
    Report("summary", f);
}

namespace {
const char* EventName(DriveEventKind kind) {
    switch (kind) {
        case DriveEventKind::OffRoad:
            return "off road";
        case DriveEventKind::Hit:
            return "hit";
        case DriveEventKind::CarContact:
            return "car contact";
        case DriveEventKind::Reset:
            return "reset";
        case DriveEventKind::PutBack:
            return "put back";
    }
    return "";
}

double Tenths(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }
}  // namespace

void RaceWatch::WatchLog() {
    auto* log = car_ ? car_->Find<DriveLog>() : nullptr;
    if (!log) return;
    // Stops at the first event still open and leaves logged_ there, so later events wait behind it
    // and the lines keep the log's order. With event 0 closed, 1 open and 2 closed, 0 is reported
    // now, and 1 and 2 once 1 has closed.
    for (; logged_ < log->events().size(); ++logged_) {
        const DriveEvent& e = log->events()[logged_];
        if (e.open) return;  // said once it is over, with how long and how wide
        Json f = {{"x", Tenths(e.position.x)},
                  {"z", Tenths(e.position.z)},
                  {"route_m", std::round(e.routeMetres)}};
        if (e.bend >= 0) {
            const CourseBend& b = log->bends()[static_cast<std::size_t>(e.bend)];
            f["bend"] = e.bend;
            f["bend_m"] = std::round(b.from);
            f["bend_turn"] = std::round(b.turn);
        }
        if (e.kind == DriveEventKind::OffRoad) {
            f["seconds"] = Tenths(e.seconds);
            f["widest_m"] = Tenths(e.widest);
        }
        if (e.kind == DriveEventKind::Hit || e.kind == DriveEventKind::CarContact) {
            f["object"] = std::string(e.what.data());
            f["impact_ms"] = Tenths(e.impact);
        }
        Report(EventName(e.kind), f);
    }
}

void RaceWatch::CourseSummary() {
    auto* log = car_ ? car_->Find<DriveLog>() : nullptr;
    if (!log) return;
    // Finish comes before WatchLog so that events it closes are still reported, ahead of the
    // totals.
    log->Finish();
    WatchLog();
    Report("course", {{"off_road", log->Count(DriveEventKind::OffRoad)},
                      {"hits", log->Count(DriveEventKind::Hit)},
                      {"car_contacts", log->Count(DriveEventKind::CarContact)},
                      {"resets", log->Count(DriveEventKind::Reset)},
                      {"put_back", log->Count(DriveEventKind::PutBack)},
                      {"bends", log->bends().size()}});
}

void RaceWatch::Poll() {
    if (level_) {
        if (intro_ && !level_->intro) Report("intro over", Json::object());
        intro_ = level_->intro;
        if (!go_ && level_->racestart) {
            go_ = true;
            Report("go", Json::object());
        }
    }
    // Checkpoints of the mode's course, as the player passes them.
    int passed = 0, of = 0;
    if (mode_ == "race") {
        for (auto* c : raceChecks_) passed += c->playerdone;
        of = static_cast<int>(raceChecks_.size());
    } else if (mode_ == "lap") {
        for (auto* c : lapChecks_) passed += c->playerdone;
        of = static_cast<int>(lapChecks_.size());
    } else if (mode_ == "rally") {
        for (auto* c : rallyChecks_) passed += c->playerdone;
        of = static_cast<int>(rallyChecks_.size());
    }
    // Increases alone give a line, and two checkpoints in one frame give one line with the new
    // total. passed_ also follows the count down when flags are cleared, so the next pass is again
    // an increase.
    if (passed > passed_) Report("checkpoint", {{"passed", passed}, {"of", of}});
    passed_ = passed;
    const int position = mode_ == "lap" && level_ ? LivePosition() : 0;
    if (lapFinish_ && lapFinish_->playerlaps > laps_) {
        laps_ = lapFinish_->playerlaps;
        // "place" is the finish line's count of opponents home before the player; "position"
        // the live order by checkpoints passed.
        Report("lap", {{"done", laps_},
                       {"of", lapFinish_->laps},
                       {"place", lapFinish_->lapraceposition},
                       {"position", position}});
        passed_ = 0;
    }
    int taken = 0;
    for (auto* c : coins_) taken += c->collected;
    if (taken > coinsTaken_) Report("coin", {{"collected", taken}});
    coinsTaken_ = taken;
    if (drift_) {
        // A pay-out shows as tempreward falling to zero from above kPayAbove; the amount is the
        // last poll's value rounded up, so 120.3 would be reported as 121. A fall from a smaller
        // value gives no line.
        if (unpaid_ > driftmap::kPayAbove && drift_->tempreward == 0.0f)
            Report("drift paid",
                   {{"rupees", CeilToInt(unpaid_)}, {"total", drift_->roundoffreward}});
        unpaid_ = drift_->tempreward;
    }
    if (!decided_) {
        if (raceFinish_ && raceFinish_->endgame) {
            decided_ = true;
            Report("decided", {{"result", raceFinish_->victory ? "won" : "lost"},
                               {"text", raceFinish_->Disptext ? raceFinish_->Disptext->text : ""}});
        } else if (rallyFinish_ && rallyFinish_->endgame) {
            decided_ = true;
            Report("decided", {{"result", rallyFinish_->victory ? "in time" : "times up"},
                               {"minutes", std::round(rallyFinish_->timebonus * 100.0) / 100.0}});
        }
    }
    // Comes after go_ and decided_ are updated, as ShouldBeMoving reads both; ended_ is set below
    // and counts from the next poll.
    WatchStandStill();
    WatchLoops();
    WatchLog();
    if (auto* recovery = CarPart(recovery_); recovery && recovery->resets() > resets_) {
        resets_ = recovery->resets();
        const Vec3 at = car_->transform().position();
        Report("reset", {{"count", resets_},
                         {"x", std::round(at.x * 10.0f) / 10.0f},
                         {"z", std::round(at.z * 10.0f) / 10.0f}});
    }
    if (level_ && level_->raceended && !ended_) {
        ended_ = true;
        Json f = Json::object();
        if (level_->winmessage) f["message"] = level_->winmessage->text;
        if (lapFinish_) f["place"] = lapFinish_->lapraceposition;
        if (raceFinish_ && raceFinish_->endgame) f["place"] = raceFinish_->victory ? 1 : 2;
        if (level_->winamount) f["prize"] = level_->winamount->text;
        Report("finish", f);
    }
}

}  // namespace dustrun
