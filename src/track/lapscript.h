#pragma once
// A checkpoint of the lap race, or its finish line. The player completes a lap by crossing the
// finish line with every listed checkpoint passed; an opponent by crossing it after the lap
// gate. Each opponent that completes the race before the player costs the player a place.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class Text;
class levelmanagerscript;

class lapscript : public Component {
  public:
    int laps = 3;  // designer
    int playerlaps = 0;
    levelmanagerscript* manager = nullptr;  // designer
    int lapraceposition = 1;                // 1 + opponents that finished before the player
    bool isfinish = false;                  // designer
    bool playerdone = false;                // passed by the player in the current lap
    std::vector<lapscript*> checkpoints;    // designer, finish line
    Text* displaytext = nullptr;            // designer: the lap label

    void Start() override;
    void OnOverlapBegin(Collider& other) override;

    static constexpr float kStoppedDrag = 0.5f;  // 1/s, on an opponent that has finished

  private:
    void PlayerCrossing();
    void OpponentCrossing(Collider& car);
};

}  // namespace dustrun
