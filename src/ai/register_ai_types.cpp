#include "ai/register_ai_types.h"

#include "ai/aimanager.h"
#include "ai/aispawner.h"
#include "ai/car_ai_control.h"
#include "ai/dragpointscript.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "vehicle/car_controller.h"

namespace dustrun {

// Fields in their declared order; values the components compute are read-only.
void RegisterAiTypes(TypeRegistry& r) {
    r.AddEnum<ProgressStyle>(
        "ProgressStyle", {{"SmoothAlongRoute", static_cast<int>(ProgressStyle::SmoothAlongRoute)},
                          {"PointToPoint", static_cast<int>(ProgressStyle::PointToPoint)}});
    r.AddEnum<BrakeCondition>(
        "BrakeCondition",
        {{"NeverBrake", static_cast<int>(BrakeCondition::NeverBrake)},
         {"TargetDirectionDifference", static_cast<int>(BrakeCondition::TargetDirectionDifference)},
         {"TargetDistance", static_cast<int>(BrakeCondition::TargetDistance)}});

    r.AddRecord<WaypointList>("WaypointList")
        .FIELD_OF(WaypointList, circuit)
        .FIELD_OF(WaypointList, items);
    r.AddRecord<RoutePoint>("RoutePoint")
        .FIELD_OF(RoutePoint, position)
        .FIELD_OF(RoutePoint, direction);

    using W = WaypointCircuit;
    r.AddComponentType<W>("WaypointCircuit")
        .FIELD_OF(W, waypointList)
        .FIELD_OF(W, smoothRoute)
        .VALUE_OF(W, numPoints)
        .VALUE_OF(W, points)
        .VALUE_OF(W, distances)
        .FIELD_OF(W, editorVisualisationSubsteps)
        .VALUE_OF(W, Length)
        .VALUE_OF(W, p0n)
        .VALUE_OF(W, p1n)
        .VALUE_OF(W, p2n)
        .VALUE_OF(W, p3n)
        .VALUE_OF(W, i)
        .VALUE_OF(W, Waypoints);

    using T = WaypointProgressTracker;
    r.AddComponentType<T>("WaypointProgressTracker")
        .FIELD_OF(T, cercuittofollow)
        .VALUE_OF(T, circuit)
        .FIELD_OF(T, lookAheadForTargetOffset)
        .FIELD_OF(T, lookAheadForTargetFactor)
        .FIELD_OF(T, lookAheadForSpeedOffset)
        .FIELD_OF(T, lookAheadForSpeedFactor)
        .FIELD_OF(T, progressStyle)
        .FIELD_OF(T, pointToPointThreshold)
        .VALUE_OF(T, progressPoint)
        .FIELD_OF(T, target)
        .VALUE_OF(T, progressDistance)
        .VALUE_OF(T, progressNum)
        .VALUE_OF(T, lastPosition)
        .VALUE_OF(T, speed)
        .METHOD_OF(T, Reset);

    using A = CarAIControl;
    r.AddComponentType<A>("CarAIControl")
        .FIELD_OF(A, m_CautiousSpeedFactor)
        .FIELD_OF(A, m_CautiousMaxAngle)
        .FIELD_OF(A, m_CautiousMaxDistance)
        .FIELD_OF(A, m_CautiousAngularVelocityFactor)
        .FIELD_OF(A, m_SteerSensitivity)
        .FIELD_OF(A, m_AccelSensitivity)
        .FIELD_OF(A, m_BrakeSensitivity)
        .FIELD_OF(A, m_LateralWanderDistance)
        .FIELD_OF(A, m_LateralWanderSpeed)
        .FIELD_OF(A, m_AccelWanderAmount)
        .FIELD_OF(A, m_AccelWanderSpeed)
        .FIELD_OF(A, m_BrakeCondition)
        .FIELD_OF(A, m_Driving)
        .FIELD_OF(A, m_Target)
        .FIELD_OF(A, m_StopWhenTargetReached)
        .FIELD_OF(A, m_ReachTargetThreshold)
        .Property("m_RandomPerlin", &A::randomPerlin)
        .FIELD_OF(A, m_CarController)
        .Property("m_AvoidOtherCarTime", &A::avoidOtherCarTime)
        .Property("m_AvoidOtherCarSlowdown", &A::avoidOtherCarSlowdown)
        .Property("m_AvoidPathOffset", &A::avoidPathOffset)
        .Property("m_Rigidbody", &A::rigidbody)
        .FIELD_OF(A, go)
        .FIELD_OF(A, cornerGrip, {0.0, 100.0})
        .FIELD_OF(A, brakingGrip, {0.0, 100.0})
        .FIELD_OF(A, slideLiftAngle, {0.0, 90.0});

    using M = aimanager;
    r.AddComponentType<M>("aimanager")
        .FIELD_OF(M, aicar)
        .VALUE_OF(M, stopping)
        .VALUE_OF(M, checkposition)
        .VALUE_OF(M, checkrotation)
        .FIELD_OF(M, altercheckposition)
        .FIELD_OF(M, altercheckrotation)
        .FIELD_OF(M, lap)
        .VALUE_OF(M, dwelltime)
        .VALUE_OF(M, worldfloor)
        .FIELD_OF(M, start)
        .FIELD_OF(M, checkpositions)
        .FIELD_OF(M, lappass)
        .METHOD_OF(M, startai);

    r.AddComponentType<aispawner>("aispawner")
        .FIELD_OF(aispawner, circuit)
        .FIELD_OF(aispawner, aicars)
        .VALUE_OF(aispawner, aiscript);

    r.AddComponentType<dragpointscript>("dragpointscript").FIELD_OF(dragpointscript, dragvalue);
}

}  // namespace dustrun
