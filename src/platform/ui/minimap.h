#pragma once
// A small north-up map of the course in a corner of the HUD: the roads as lines, cars as dots,
// one point ringed (where to go next). The game fills it in world metres each frame; the desktop
// draws it into the object's rectangle.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

struct MapDot {
    Vec2 at{0.0f};        // world x, z, m
    Vec3 color{1.0f};     // RGB, 0..1
    float radius = 5.0f;  // reference pixels
    bool outlined = false;
    Vec2 heading{0.0f};  // world x, z the dot points along (unit); zero: a plain dot
};

class MiniMap : public Component {
  public:
    // ---- designer settings ----
    Vec3 background{0.06f, 0.07f, 0.09f};  // RGB, 0..1
    float alpha = 0.62f;                   // of the background, 0..1
    Vec3 roadColor{0.86f, 0.84f, 0.78f};   // RGB, 0..1
    float roadWidth = 4.0f;                // reference pixels
    Vec3 highlightColor{1.0f, 0.82f, 0.25f};
    float margin = 0.06f;  // share of the map left blank round the roads, 0..0.4

    // ---- run-time state, written by the game ----
    std::vector<std::vector<Vec2>> roads;  // polylines, world x, z, m
    std::vector<MapDot> dots;              // drawn in order, the last on top
    bool ringed = false;                   // `ring` is shown
    Vec2 ring{0.0f};                       // world x, z, m

    // Frames the map round `roads` (a square, so the course keeps its shape).
    void FitToRoads();
    // Where a world point falls on the map: 0..1 across (+x to the right) and down (+z up).
    Vec2 MapPoint(Vec2 world) const;

  private:
    Vec2 centre_{0.0f};    // world x, z, m
    float extent_ = 1.0f;  // m across the framed square
};

}  // namespace dustrun
