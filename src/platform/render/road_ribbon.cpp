/*
 * Turns a road's waypoints into a smooth line and makes the road components known to the engine.
 * RoadRibbon::Centreline gathers the waypoints' current positions and passes them to
 * SampleCatmullRom, which does the curve maths and keeps no state. A running ribbon is entered in
 * the scene's RenderWorld and taken out when it stops.
 */
#include "platform/render/road_ribbon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/render/render_world.h"
#include "platform/render/road_piece.h"

namespace dustrun {

std::vector<Vec3> SampleCatmullRom(const std::vector<Vec3>& p, bool closed, float spacing) {
    const int n = static_cast<int>(p.size());
    if (n < 2) return p;
    // The floor keeps the division by spacing below finite and the number of samples bounded when
    // spacing is zero or negative.
    spacing = std::max(spacing, 0.05f);
    auto at = [&](int i) {
        // The second modulo handles negative indices: with 4 points, -1 gives -1, then 3, the last
        // point.
        if (closed) return p[static_cast<std::size_t>(((i % n) + n) % n)];
        // An open line repeats its end points as the missing outer neighbours.
        return p[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    std::vector<Vec3> out;
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Steps come from the straight distance, so points on a bend lie somewhat further apart: 5
        // m at spacing 2 gives 3 steps, at t = 0, 1/3 and 2/3.
        int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(p1, p2) / spacing)));
        for (int s = 0; s < steps; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(steps);
            float t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t +
                                  (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    // No segment samples its own t = 1, since the next one starts there, so the end of the last is
    // added here.
    out.push_back(closed ? p.front() : p.back());
    return out;
}

std::vector<Vec3> RoadRibbon::Centreline() const {
    std::vector<Vec3> points;
    points.reserve(waypoints.size());
    for (const SceneObject* w : waypoints) points.push_back(w->transform().position());
    return SampleCatmullRom(points, closed, spacing);
}

void RoadRibbon::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void RoadRibbon::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

void RegisterRoadTypes(TypeRegistry& r) {
    r.AddEnum<RoadSurface>("RoadSurface", {{"asphalt", static_cast<int>(RoadSurface::Asphalt)},
                                           {"dirt", static_cast<int>(RoadSurface::Dirt)}});
    r.AddComponentType<RoadRibbon>("RoadRibbon")
        .FIELD_OF(RoadRibbon, waypoints)
        .Required("the line the road is drawn along")
        .FIELDS_OF(RoadRibbon, closed, width, vergeWidth, surface, lift, spacing);
    r.AddComponentType<RoadPiece>("RoadPiece")
        .FIELD_OF(RoadPiece, sizeX, {0, 1e4})  // object units
        .FIELD_OF(RoadPiece, sizeZ, {0, 1e4})  // object units
        .FIELDS_OF(RoadPiece, loose, color);
}

}  // namespace dustrun
