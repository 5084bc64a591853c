#pragma once
// A road drawn as a ribbon along a closed (or open) line of waypoint objects, on the same
// uniform Catmull-Rom curve the AI's circuit follows, laid on the terrain under it: the road
// surface (asphalt with painted edges, or packed dirt) and a verge of loose ground each side.
// Drawing only: the wheels touch the terrain or colliders below.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class TypeRegistry;

enum class RoadSurface { Asphalt, Dirt };

class RoadRibbon : public Component {
  public:
    // ---- designer ----
    std::vector<Ref<SceneObject>> waypoints;  // in driving order
    bool closed = true;                       // the last waypoint joins the first
    float width = 9.0f;                       // m, the driven surface
    float vergeWidth = 1.5f;                  // m each side, fading into the ground
    RoadSurface surface = RoadSurface::Asphalt;
    float lift = 0.03f;    // m above the ground under it
    float spacing = 2.0f;  // m between cross-sections along the curve

    // Points along the curve through the waypoints' positions, about `spacing` apart.
    std::vector<Vec3> Centreline() const;

    void OnStartRunning() override;
    void OnStopRunning() override;
};

// Uniform Catmull-Rom samples through `points`, about `spacing` m apart; a closed curve returns
// to its start (the first point is repeated at the end). Fewer than two points give them back.
std::vector<Vec3> SampleCatmullRom(const std::vector<Vec3>& points, bool closed, float spacing);

// RoadRibbon, RoadPiece and the RoadSurface names.
void RegisterRoadTypes(TypeRegistry& registry);

}  // namespace dustrun
