/*
 * Describes the driving AI's enumerations, records and components to the type registry under the
 * names given as strings. The FIELD entries expose settings, while the VALUE and Property entries
 * expose what the components work out themselves. Each chain continues the type opened at its
 * start, and a Required call belongs to the entry just before it, so moving one without the other
 * would mark the wrong reference.
 */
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
    // Names and numbers are paired by hand, so an enumerator added to ProgressStyle stays unknown
    // here until it is listed too.
    r.AddEnum<ProgressStyle>(
        "ProgressStyle", {{"SmoothAlongRoute", static_cast<int>(ProgressStyle::SmoothAlongRoute)},
                          {"PointToPoint", static_cast<int>(ProgressStyle::PointToPoint)}});
    // These repeat the enumerators of car_ai_control.h; one added or renamed there needs the same
    // change here.
    r.AddEnum<BrakeCondition>(
        "BrakeCondition",
        {{"NeverBrake", static_cast<int>(BrakeCondition::NeverBrake)},
         {"TargetDirectionDifference", static_cast<int>(BrakeCondition::TargetDirectionDifference)},
         {"TargetDistance", static_cast<int>(BrakeCondition::TargetDistance)}});

    r.AddRecord<WaypointList>("WaypointList").FIELDS_OF(WaypointList, circuit, items);
    r.AddRecord<RoutePoint>("RoutePoint").FIELDS_OF(RoutePoint, position, direction);

    using W = WaypointCircuit;
    // Settings and computed values alternate because the list follows the class's declaration;
    // grouping them by kind would change that order.
    r.AddComponentType<W>("WaypointCircuit")
        .FIELDS_OF(W, waypointList, smoothRoute)
        .VALUES_OF(W, numPoints, points, distances)
        .FIELD_OF(W, editorVisualisationSubsteps)
        .VALUES_OF(W, Length, p0n, p1n, p2n, p3n, i, Waypoints);

    using T = WaypointProgressTracker;
    r.AddComponentType<T>("WaypointProgressTracker")
        .FIELD_OF(T, cercuittofollow)
        .VALUE_OF(T, circuit)
        .FIELDS_OF(T, lookAheadForTargetOffset, lookAheadForTargetFactor, lookAheadForSpeedOffset,
                   lookAheadForSpeedFactor, progressStyle, pointToPointThreshold)
        .VALUE_OF(T, progressPoint)
        .FIELD_OF(T, target)
        .VALUES_OF(T, progressDistance, progressNum, lastPosition, speed)
        .METHOD_OF(T, Reset);

    using A = CarAIControl;
    // The Property entries go through const getters because those members are private, which also
    // leaves them without a way to be written. steerUnits and speedCap are public but not listed,
    // so the registry does not know them. The pairs in braces are ranges, and their lower end of 0
    // is the value that switches the plan or the throttle lift off.
    r.AddComponentType<A>("CarAIControl")
        .FIELDS_OF(A, m_CautiousSpeedFactor, m_CautiousMaxAngle, m_CautiousMaxDistance,
                   m_CautiousAngularVelocityFactor, m_SteerSensitivity, m_AccelSensitivity,
                   m_BrakeSensitivity, m_LateralWanderDistance, m_LateralWanderSpeed,
                   m_AccelWanderAmount, m_AccelWanderSpeed, m_BrakeCondition, m_Driving, m_Target,
                   m_StopWhenTargetReached, m_ReachTargetThreshold)
        .Property("m_RandomPerlin", &A::randomPerlin)
        .FIELD_OF(A, m_CarController)
        .Required("the car's controller, which it steers, drives and brakes")
        .Property("m_AvoidOtherCarTime", &A::avoidOtherCarTime)
        .Property("m_AvoidOtherCarSlowdown", &A::avoidOtherCarSlowdown)
        .Property("m_AvoidPathOffset", &A::avoidPathOffset)
        .Property("m_Rigidbody", &A::rigidbody)
        .FIELD_OF(A, go)
        .FIELD_OF(A, cornerGrip, {0.0, 100.0})
        .FIELD_OF(A, brakingGrip, {0.0, 100.0})
        .FIELD_OF(A, slideLiftAngle, {0.0, 90.0});

    using M = aimanager;
    // Only the body is marked required here; the other entries carry no such mark.
    r.AddComponentType<M>("aimanager")
        .FIELD_OF(M, aicar)
        .Required("the car's body, which it puts back and brakes in zones")
        .VALUES_OF(M, stopping, checkposition, checkrotation)
        .FIELDS_OF(M, altercheckposition, altercheckrotation, lap)
        .VALUES_OF(M, dwelltime, worldfloor)
        .FIELDS_OF(M, start, checkpositions, lappass)
        .METHOD_OF(M, startai);

    // The circuit is required, while the list of cars is not; aiscript is exposed as a value, not
    // as a setting.
    r.AddComponentType<aispawner>("aispawner")
        .FIELD_OF(aispawner, circuit)
        .Required("the circuit the spawned car follows")
        .FIELD_OF(aispawner, aicars)
        .VALUE_OF(aispawner, aiscript);

    r.AddComponentType<dragpointscript>("dragpointscript").FIELD_OF(dragpointscript, dragvalue);
}

}  // namespace dustrun
