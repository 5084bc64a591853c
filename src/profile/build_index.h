#pragma once
// Build indices of the scenes (assets/build.json maps them to files). The menu writes the index
// of the level it opens as "currentlevel"; the level's components read it back.
namespace dustrun::buildindex {

inline constexpr int kMenu = 0;
inline constexpr int kMenuSecond = 1;  // kept as a menu too: a car shown there is not driven
inline constexpr int kOpenMap = 2;
inline constexpr int kCity = 3;  // the generated city to walk and fly through
inline constexpr int kDriftMap = 4;
// A level whose tyres get a fixed grip balance and a stronger steer helper (no scene yet).
inline constexpr int kFixedGripLevel = 5;
inline constexpr int kDemo = 8;       // the engine's own demo scene
inline constexpr int kTestTrack = 9;  // the reference car on its pad, for tests and tuning

inline constexpr bool IsMenu(int index) { return index == kMenu || index == kMenuSecond; }
inline constexpr bool IsDrivingLevel(int index) { return index == kOpenMap || index == kDriftMap; }

}  // namespace dustrun::buildindex
