#pragma once
// A checkpoint of the single-lap race, or its finish line. Every trigger remembers whether the
// player and whether an opponent has passed it; the first car across the finish line with every
// listed checkpoint passed wins, after three real seconds of slow motion.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class Text;
class RaceReport;

class racecopmpletescript : public Component {
  public:
    bool playerdone = false;
    bool aidone = false;
    bool isfinishline = false;                     // designer
    std::vector<Ref<racecopmpletescript>> checks;  // designer, finish line: all must be passed
    int checkss = 0;                               // passed entries of checks at the last crossing
    Ref<Text> Disptext;                            // designer, finish line: the result
    bool endgame = false;                          // the result is decided
    float waittime = 0.0f;                         // real clock, s: when the result is handed over
    bool victory = false;
    Ref<RaceReport> manager;    // designer, finish line
    bool racecomplete = false;  // the result has been handed over

    void OnOverlapBegin(Collider& other) override;
    void Update() override;

    static constexpr float kSlowMotion = 0.3f;   // time scale between the finish and the result
    static constexpr float kResultDelay = 3.0f;  // real seconds

  private:
    int Passed(bool player) const;
    void Decide(bool playerWon);
};

}  // namespace dustrun
