#pragma once
// The lap race's live place, "Pos- 3/6": every car counts the circuit's checkpoints it passes
// in driving order, and the player is behind each opponent that has passed more, or as many
// sooner. Once the race has ended the label shows the place the finish line decided.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class lapscript;
class levelmanagerscript;
class SceneObject;
class Text;

class LapPosition : public Component {
  public:
    // ---- designer settings ----
    Ref<levelmanagerscript> manager;            // whose cars are placed
    Ref<lapscript> finish;                      // the lap race's finish line
    std::vector<Ref<SceneObject>> checkpoints;  // round the circuit, in driving order
    Ref<Text> label;
    float catchRadius = 10.0f;  // m from a checkpoint's centre at which a car has passed it

    void Update() override;

    struct Progress {
        Ref<SceneObject> car;
        int next = 0;            // index into checkpoints of the one to pass next
        int passed = 0;          // checkpoints passed in order since the start
        double reachedAt = 0.0;  // game clock, s: when `passed` was reached
    };
    // The player's place among `cars` (the player first), 1 for the lead.
    static int Place(const std::vector<Progress>& cars);

  private:
    void TrackCars();
    void Count(Progress& p, double now) const;
    std::vector<Progress> cars_;  // the player first, then the opponents
    int shown_ = 0;
    int shownOf_ = 0;
};

}  // namespace dustrun
