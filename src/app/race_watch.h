#pragma once
// Watches a running level for what `dustrun race` reports, by reading the race components'
// state once per frame (nothing is read from disk on the way).
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace dustrun {

class Engine;
struct GameTime;
class Scene;
class SceneObject;
class AutopilotRecovery;
class CarController;
class WaypointCircuit;
class coinscript;
class driftmap;
class helpscript;
class lapscript;
class levelmanagerscript;
class racecopmpletescript;
class rallyscript;

class RaceWatch {
  public:
    RaceWatch(Scene& scene, std::string mode, std::ostream& out, bool json);

    // Someone drives the player's car (the autopilot): from now on a stand-still of more than
    // kStandStillSeconds of game time while the mode should be moving is reported. With a
    // route, every lap of it from `joinDistance` m on is reported too ("loop").
    void ExpectDriving(WaypointCircuit* route, float joinDistance);
    // Reports what changed since the last call.
    void Poll();
    // The level is about to be left: events from here on carry the game time it reached, not
    // the next scene's clock.
    void Freeze();
    bool ended() const { return ended_; }            // the level controller has ended the race
    bool stoodStill() const { return stoodStill_; }  // a stand-still was reported
    void Report(const std::string& event, Json fields);
    // For the modes that never end: how far the car came, and what drifting earned.
    void Summary();
    // With a drive log on the car (the keyboard driver's): how often it left the road, hit
    // something and was put back.
    void CourseSummary();

    static constexpr double kStandStillSeconds = 10.0;  // game-seconds
    static constexpr float kStillMph = 1.0f;            // slower than this stands still

  private:
    double Now() const;
    bool ShouldBeMoving() const;
    void WatchStandStill();
    void WatchLoops();
    void WatchLog();
    // Live place in the lap race: 1 + the opponents that have passed more checkpoints.
    int LivePosition();

    Scene& scene_;  // not touched by Report: it may run after the level is gone
    GameTime& time_;
    std::string mode_;
    std::ostream& out_;
    bool json_;
    Ref<levelmanagerscript> level_;
    std::vector<racecopmpletescript*> raceChecks_;
    Ref<racecopmpletescript> raceFinish_;
    std::vector<lapscript*> lapChecks_;
    Ref<lapscript> lapFinish_;
    std::vector<rallyscript*> rallyChecks_;
    Ref<rallyscript> rallyFinish_;
    std::vector<coinscript*> coins_;
    Ref<driftmap> drift_;
    bool intro_ = false, go_ = false, decided_ = false, ended_ = false;
    int passed_ = 0, laps_ = 0, coinsTaken_ = 0;
    float unpaid_ = 0.0f;
    bool frozen_ = false;
    double frozenAt_ = 0.0;  // game time when the level was left, s

    // The player's car and who drives it.
    Ref<SceneObject> car_;
    Ref<helpscript> help_;  // the car's, which keeps its last checkpoint
    // The car's components that every frame reads, found once they are there.
    Ref<CarController> controller_;
    Ref<AutopilotRecovery> recovery_;
    template <class T>
    T* CarPart(Ref<T>& part);
    bool driven_ = false;
    double stillSince_ = -1.0;  // game time the car came to a stand, s; -1 while moving
    bool stillReported_ = false, stoodStill_ = false;
    // Laps of the autopilot's route: points every kLoopSpacing m from the join, passed in order.
    std::vector<Vec3> loopPoints_;
    std::size_t nextLoopPoint_ = 0;
    int loops_ = 0;
    int resets_ = 0;          // the autopilot's presses of reset, stuck
    std::size_t logged_ = 0;  // drive log events reported so far
    // Checkpoint passes (changes of the last checkpoint passed) for the live lap-race place.
    Vec3 playerCheck_{0.0f};
    int playerPasses_ = 0;
    std::vector<Vec3> opponentChecks_;
    std::vector<int> opponentPasses_;
};

}  // namespace dustrun
