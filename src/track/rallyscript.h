#pragma once
// A checkpoint of the rally, or its finish line. The finish line also runs the clock: the player
// must pass every listed checkpoint and cross it before the time limit, counted from "Go!".
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class SceneObject;
class Text;
class RaceReport;

class rallyscript : public Component {
  public:
    bool playerdone = false;
    bool isfinishline = false;             // designer
    std::vector<Ref<rallyscript>> checks;  // designer, finish line
    int checkss = 0;
    Ref<Text> Disptext;  // designer, finish line: time left, then "Times Up !"
    bool endgame = false;
    float waittime = 0.0f;                 // real clock, s
    float completetimeinseconds = 120.0f;  // designer: the time limit, s
    float timer = 0.0f;                    // game clock, s: the deadline
    float timebonus = 0.0f;                // minutes since "Go!", two decimals
    bool starttimer = false;               // the clock runs
    Ref<RaceReport> manager;               // designer, finish line
    bool victory = false;
    float starttime = 0.0f;     // game clock, s: "Go!"
    Ref<SceneObject> timeicon;  // designer, finish line: the clock icon

    void timerstart();

    void OnOverlapBegin(Collider& other) override;
    void Update() override;

  private:
    void Decide(bool won);
    bool handedOver_ = false;
};

}  // namespace dustrun
