/*
 * Feeds a MiniMap on the same object with the course and the cars. Start() samples each road into
 * a polyline once and fits the map to them; Update() then rebuilds the dots and picks the
 * checkpoint to ring on each frame the map is shown. World x and z become the map's two axes, and
 * height is dropped. The ring follows the playerdone flags of the checkpoint scripts, so this code
 * keeps no progress of its own.
 */
#include "level/course_map.h"

#include <algorithm>
#include <cmath>

#include "ai/waypoint_circuit.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene_object.h"
#include "platform/ui/minimap.h"
#include "track/lapscript.h"
#include "track/racecopmpletescript.h"
#include "track/rallyscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

const Vec3 kPlayerDot{0.2f, 0.75f, 1.0f};
const Vec3 kOpponentDot{0.95f, 0.25f, 0.2f};
constexpr float kPlayerRadius = 7.0f;    // reference pixels
constexpr float kOpponentRadius = 5.0f;  // reference pixels
constexpr std::size_t kMostOpponents = 8;

Vec2 Ground(const SceneObject& o) {
    Vec3 p = o.transform().position();
    return {p.x, p.z};
}

}  // namespace

void CourseMap::Start() {
    map_ = object().Find<MiniMap>();
    if (!map_) return;
    map_->roads.clear();
    std::vector<Vec3> drawn;
    for (WaypointCircuit* road : roads) {
        if (!road) continue;
        road->DrawRoute(drawn);  // readies the route's lengths
        float length = road->Length();
        if (length <= 0.0f) continue;
        // At a spacing of 3, a 100 m road gets ceil(33.3) = 34 pieces, and a 10 m one is raised
        // from 4 to 8. Spacings under 0.5 count as 0.5, which also keeps a zero from dividing.
        int samples =
            std::max(8, static_cast<int>(std::ceil(length / std::max(sampleSpacing, 0.5f))));
        std::vector<Vec2> line;
        line.reserve(static_cast<std::size_t>(samples) + 1);
        // Runs to `samples` inclusive, as n pieces need n + 1 points: the first at distance 0, the
        // last at the full length.
        for (int k = 0; k <= samples; ++k) {
            Vec3 p = road->GetRoutePosition(length * static_cast<float>(k) / samples);
            line.push_back({p.x, p.z});
        }
        map_->roads.push_back(std::move(line));
    }
    map_->FitToRoads();
    // The two extra places are for raceaicar and the player, so up to eight spawned opponents fit
    // without the list growing.
    map_->dots.reserve(kMostOpponents + 2);
}

// The first script found decides. A check with none of the three counts as not passed, so the ring
// would stop at it.
bool CourseMap::PassedByPlayer(const SceneObject& check) {
    if (auto* r = check.Find<racecopmpletescript>()) return r->playerdone;
    if (auto* l = check.Find<lapscript>()) return l->playerdone;
    if (auto* r = check.Find<rallyscript>()) return r->playerdone;
    return false;
}

void CourseMap::Update() {
    if (!map_ || !manager) return;
    // An empty `mode` shows the map in every mode; otherwise it appears only while the level's
    // racemode matches.
    map_->SetEnabled(mode.empty() || manager->racemode == mode);
    if (!map_->enabled()) return;
    map_->dots.clear();
    for (SceneObject* car : manager->spawnedai)
        if (car && car->activeInScene())
            map_->dots.push_back({Ground(*car), kOpponentDot, kOpponentRadius, false});
    if (SceneObject* car = manager->raceaicar; car && car->activeInScene())
        map_->dots.push_back({Ground(*car), kOpponentDot, kOpponentRadius, false});
    if (manager->carmanager)
        if (SceneObject* car = manager->carmanager->spawnedcar) {
            Vec3 f = car->transform().forward();
            Vec2 heading(f.x, f.z);
            float length = glm::length(heading);
            heading = length > 1e-3f ? heading / length : Vec2(0.0f);  // 0: pointing up or down
            map_->dots.push_back({Ground(*car), kPlayerDot, kPlayerRadius, true, heading});
        }

    map_->ringed = false;
    for (std::size_t k = 0; k < checks.size(); ++k) {
        const SceneObject* check = checks[k];
        if (!check) continue;
        // Rings the first check not yet passed: with three checks and the first done, the second.
        // The last entry is ringed even when passed, so the ring rests there at the end. Empty
        // entries are skipped.
        if (k + 1 == checks.size() || !PassedByPlayer(*check)) {
            map_->ring = Ground(*check);
            map_->ringed = true;
            break;
        }
    }
}

}  // namespace dustrun
