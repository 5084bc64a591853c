#pragma once
// Watches a running level for what `dustrun race` reports, by reading the race components'
// state once per frame (nothing is read from disk on the way).
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/type_registry.h"

namespace dustrun {

class Engine;
struct GameTime;
class Scene;
class coinscript;
class driftmap;
class lapscript;
class levelmanagerscript;
class racecopmpletescript;
class rallyscript;

class RaceWatch {
  public:
    RaceWatch(Scene& scene, std::string mode, std::ostream& out, bool json);

    // Reports what changed since the last call.
    void Poll();
    bool ended() const { return ended_; }  // the level controller has ended the race
    void Report(const std::string& event, Json fields);
    // For the modes that never end: how far the car came, and what drifting earned.
    void Summary();

  private:
    double Now() const;

    Scene& scene_;  // not touched by Report: it may run after the level is gone
    GameTime& time_;
    std::string mode_;
    std::ostream& out_;
    bool json_;
    levelmanagerscript* level_ = nullptr;
    std::vector<racecopmpletescript*> raceChecks_;
    racecopmpletescript* raceFinish_ = nullptr;
    std::vector<lapscript*> lapChecks_;
    lapscript* lapFinish_ = nullptr;
    std::vector<rallyscript*> rallyChecks_;
    rallyscript* rallyFinish_ = nullptr;
    std::vector<coinscript*> coins_;
    driftmap* drift_ = nullptr;
    bool intro_ = false, go_ = false, decided_ = false, ended_ = false;
    int passed_ = 0, laps_ = 0, coinsTaken_ = 0;
    float unpaid_ = 0.0f;
};

}  // namespace dustrun
