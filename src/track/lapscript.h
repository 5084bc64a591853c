#pragma once
// A checkpoint of the lap race, or its finish line. The player completes a lap by crossing the
// finish line with every listed checkpoint passed; an opponent by crossing it after the lap
// gate. Each opponent that completes the race before the player costs the player a place.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class Text;
class RaceReport;

class lapscript : public Component {
  public:
    int laps = 3;  // designer
    int playerlaps = 0;
    Ref<RaceReport> manager;                  // designer, finish line
    int lapraceposition = 1;                  // 1 + opponents that finished before the player
    bool isfinish = false;                    // designer
    bool playerdone = false;                  // passed by the player in the current lap
    std::vector<Ref<lapscript>> checkpoints;  // designer, finish line
    Ref<Text> displaytext;                    // designer, where a lap label shows

    void Start() override;
    void OnOverlapBegin(Collider& other) override;

  private:
    void PlayerCrossing();
    void OpponentCrossing(Collider& car);
};

}  // namespace dustrun
