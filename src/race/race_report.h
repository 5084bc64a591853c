#pragma once
// What the track's finish lines tell whoever runs the race: that a result is decided (slow motion
// starts) and, once the slow motion is over, the result itself. The level controller implements
// it; the track knows nothing else of the level.
#include <optional>
#include <string_view>

#include "platform/core/component.h"

namespace dustrun {

enum class RaceKind {
    Lap,        // the lap race against the field, "lap"
    SingleLap,  // the single-lap race against one opponent, "race"
    Rally,      // the rally against the clock, "rally"
};

// The word the end panel's buttons and scenarios use for a kind ("lap", "race", "rally").
std::string_view RaceKindText(RaceKind kind);
std::optional<RaceKind> RaceKindFromText(std::string_view text);

struct RaceResult {
    RaceKind kind = RaceKind::SingleLap;
    bool victory = false;       // single-lap and rally: the player won
    float completetime = 0.0f;  // rally: minutes from "Go!" to the finish, two decimals
    int position = 0;           // lap race: the player's place, 1 = first
};

class RaceReport : public Component {
  public:
    // A finish line has decided the race; the result follows after the slow motion.
    virtual void RaceDecided(RaceKind kind) = 0;
    virtual void RaceEnded(const RaceResult& result) = 0;
};

}  // namespace dustrun
