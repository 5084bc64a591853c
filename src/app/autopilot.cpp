#include "app/autopilot.h"

#include <limits>

#include "ai/car_ai_control.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "app/autopilot_recovery.h"
#include "app/drift_driver.h"
#include "app/route_join.h"
#include "level/levelmanagerscript.h"
#include "platform/core/kept_heap.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "vehicle/car_controller.h"
#include "vehicle/helpscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {

float NearestRouteDistance(WaypointCircuit& route, const Vec3& position) {
    constexpr float kStep = 1.0f;  // m between the points tried
    route.GetRoutePosition(0.0f);  // the circuit learns its length at its first query
    float best = 0.0f, bestSquared = std::numeric_limits<float>::max();
    for (float d = 0.0f; d < route.Length(); d += kStep) {
        const Vec3 offset = route.GetRoutePosition(d) - position;
        const float squared = offset.x * offset.x + offset.z * offset.z;
        if (squared < bestSquared) {
            bestSquared = squared;
            best = d;
        }
    }
    return best;
}

namespace {
// -1 when the route runs round to the left (seen from above), +1 to the right.
float TurnOf(WaypointCircuit& route) {
    constexpr int kSamples = 64;
    route.GetRoutePosition(0.0f);
    const float step = route.Length() / kSamples;
    float turning = 0.0f;  // sum of heading changes, + right
    for (int i = 0; i < kSamples; ++i) {
        const Vec3 a = route.GetRoutePoint(step * static_cast<float>(i)).direction;
        const Vec3 b = route.GetRoutePoint(step * static_cast<float>(i + 1)).direction;
        turning += a.z * b.x - a.x * b.z;
    }
    return turning < 0.0f ? -1.0f : 1.0f;
}

// The autopilot's own parts are registered when first needed; no scene names them.
void RegisterAutopilotTypes() {
    KeptHeap::Outside outside;  // the registry outlives any kept heap
    TypeRegistry& r = TypeRegistry::Global();
    if (!r.Find(typeid(RouteJoin))) r.AddComponentType<RouteJoin>("RouteJoin");
    if (!r.Find(typeid(DriftDriver))) r.AddComponentType<DriftDriver>("DriftDriver");
    if (!r.Find(typeid(AutopilotRecovery)))
        r.AddComponentType<AutopilotRecovery>("AutopilotRecovery");
}
}  // namespace

CarAIControl* AttachAutopilot(SceneObject& car, WaypointCircuit& route, AutopilotRoad road) {
    const bool drift = road == AutopilotRoad::DriftPad;
    auto* controller = car.Find<CarController>();
    if (!controller) return nullptr;
    RegisterAutopilotTypes();
    SceneObject* target = car.scene().CreateObject(car.name + "AutopilotTarget");
    auto* tracker = car.Add<WaypointProgressTracker>();
    tracker->cercuittofollow = &route;
    tracker->target = target;
    // The opponents' driver tuning (tools/gen_cars.py).
    tracker->lookAheadForTargetOffset = 8.0f;
    tracker->lookAheadForTargetFactor = 0.3f;
    tracker->lookAheadForSpeedOffset = 12.0f;
    tracker->lookAheadForSpeedFactor = 1.4f;
    auto* ai = car.Add<CarAIControl>();
    ai->m_CarController = controller;
    ai->m_CautiousSpeedFactor = 0.35f;
    ai->m_CautiousMaxAngle = 60.0f;
    ai->m_CautiousMaxDistance = 12.0f;
    ai->m_CautiousAngularVelocityFactor = 20.0f;
    ai->m_SteerSensitivity = 0.04f;
    ai->m_AccelSensitivity = 0.05f;
    ai->m_BrakeSensitivity = 0.5f;
    ai->m_LateralWanderDistance = 0.0f;  // the player's line, not a crowd's
    ai->m_BrakeCondition = BrakeCondition::TargetDirectionDifference;
    // The player's cars on asphalt hold less than the opponents' tuning counts on (they ran
    // wide into the Elbow's tyres), and the dirt loop less again.
    const bool dirt = road == AutopilotRoad::Dirt;
    ai->cornerGrip = dirt ? 7.0f : 9.0f;
    ai->brakingGrip = dirt ? 8.0f : 9.0f;
    ai->slideLiftAngle = drift ? 0.0f : 5.0f;
    ai->steerUnits = 25.0f;  // the player's cars steer 1 degree per unit
    ai->SetTarget(target);

    // Onto the route where it passes closest (free roam and the drift map start off it), a
    // little beyond: the car heads for a point ahead rather than one right abeam.
    constexpr float kJoinAhead = 3.0f;  // m
    const float join = NearestRouteDistance(route, car.transform().position()) + kJoinAhead;
    tracker->JoinAt(join);
    auto* lead = car.Add<RouteJoin>();
    lead->tracker = tracker;
    lead->driver = ai;
    lead->route = &route;
    lead->joinDistance = join;

    auto* recovery = car.Add<AutopilotRecovery>();
    recovery->car = controller;
    recovery->help = car.FindInChildren<helpscript>(true);
    recovery->tracker = tracker;
    recovery->route = &route;
    recovery->join = lead;

    if (drift) {
        auto* drifter = car.Add<DriftDriver>();
        drifter->ai = ai;
        drifter->car = controller;
        drifter->join = lead;
        drifter->turn = TurnOf(route);
        controller->TakeOver(*drifter);
    } else {
        ai->go = true;
        controller->TakeOver(*ai);
    }
    return ai;
}

namespace {
WaypointCircuit* RouteOf(Scene& scene, const std::string& mode) {
    if (auto* level = scene.FindFirst<levelmanagerscript>()) {
        if (mode == "race" && level->circuit) return level->circuit;
        if (mode == "lap" && level->circuitlap) return level->circuitlap;
    }
    const char* name = mode == "drift" ? "DriftRoute" : "RallyRoute";
    if (SceneObject* o = scene.Find(name)) return o->Find<WaypointCircuit>();
    return nullptr;
}
}  // namespace

CarAIControl* AttachModeAutopilot(Scene& level, const std::string& mode) {
    auto* spawner = level.FindFirst<spawnscript>();
    WaypointCircuit* route = RouteOf(level, mode);
    const AutopilotRoad road = mode == "drift"                         ? AutopilotRoad::DriftPad
                               : mode == "rally" || mode == "freeroam" ? AutopilotRoad::Dirt
                                                                       : AutopilotRoad::Asphalt;
    if (!spawner || !spawner->spawnedcar || !route) return nullptr;
    return AttachAutopilot(*spawner->spawnedcar, *route, road);
}

}  // namespace dustrun
