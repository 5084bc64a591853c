#pragma once
// The ghost of the player's best run in the single-lap race, the lap race and the rally: loads
// the mode's best run when the level starts, lets it drive from its own "Go!" as a see-through
// copy of the car that touches nothing, and shows the gap to it at every checkpoint and whether
// this run beats it at the finish.
//
// Headless the ghost is all data: `progress`, `ghostposition`, `gap` and `gaps` are what a
// scenario reads.
#include <string>
#include <vector>

#include "ghost/checkpoint_gates.h"
#include "ghost/ghost_splits.h"
#include "ghost/ghost_track.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class SceneObject;
class Text;
class levelmanagerscript;

// A best run as the ghost needs it.
struct LoadedGhost {
    GhostTrack track;         // the player's car, timed from the run's "Go!"
    int carindex = 0;         // the car it was driven with
    float finishtime = 0.0f;  // s from "Go!" to the finish
    std::string file;         // where it came from, for messages
};

class GhostRace : public Component {
  public:
    // ---- designer ----
    Ref<levelmanagerscript> level;
    Ref<Text> gaplabel;      // the split at a checkpoint, "+1.24" / "-0.37"
    Ref<Text> verdictlabel;  // at the finish: beaten or not
    Ref<Text> endlabel;      // the same with the gap, above the end panel; may be none
    std::vector<Ref<SceneObject>> racegates;   // the single-lap race's checkpoints, then finish
    std::vector<Ref<SceneObject>> lapgates;    // the lap race's
    std::vector<Ref<SceneObject>> rallygates;  // the rally's
    float labelseconds = 3.0f;                 // game-seconds a split stays on screen

    // ---- run-time state, read by scenarios ----
    bool hasghost = false;     // a ghost drives in this race
    std::string skipped;       // why there is none ("" when there is one)
    float progress = 0.0f;     // s of the ghost's run shown now, from its "Go!"
    Vec3 ghostposition{0.0f};  // world, m
    float gap = 0.0f;          // s at the last checkpoint, + behind the ghost
    int gaps = 0;              // checkpoints timed against the ghost so far
    std::string gaptext;       // the last split as shown
    bool finished = false;     // the player crossed the finish
    bool beaten = false;       // ... ahead of the ghost
    int ghostcar = -1;         // car index of the ghost's run

    // Puts this ghost in the race in place of whatever the profile holds; before "Go!" (it is
    // ignored after).
    void UseGhost(LoadedGhost ghost);
    SceneObject* ghostObject() const { return ghostObject_; }
    const GhostTrack& track() const { return ghost_.track; }

    void Start() override;
    void PhysicsStep() override;
    void Update() override;

  private:
    std::vector<Ref<SceneObject>>* GatesOfMode();
    void Begin();  // sets the loaded ghost up, or says why there is none
    void ShowGhostAt(float t);
    void Split(const GatePass& pass);
    SceneObject* PlayerCar() const;

    LoadedGhost ghost_;
    CheckpointGates gates_;
    GhostSplits splits_;
    std::vector<GatePass> playerPasses_;
    std::vector<GatePass> lastPass_;
    Ref<SceneObject> ghostObject_;
    int finishGate_ = -1;
    bool started_ = false;
    bool going_ = false;
    double goTime_ = 0.0;      // game clock at "Go!", s
    double labelUntil_ = 0.0;  // game clock, s
};

}  // namespace dustrun
