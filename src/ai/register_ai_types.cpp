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
        .Field("circuit", &WaypointList::circuit)
        .Field("items", &WaypointList::items);
    r.AddRecord<RoutePoint>("RoutePoint")
        .Field("position", &RoutePoint::position)
        .Field("direction", &RoutePoint::direction);

    using W = WaypointCircuit;
    r.AddComponentType<W>("WaypointCircuit")
        .Field("waypointList", &W::waypointList)
        .Field("smoothRoute", &W::smoothRoute)
        .Property("numPoints", &W::numPoints)
        .Property("points", &W::points)
        .Property("distances", &W::distances)
        .Field("editorVisualisationSubsteps", &W::editorVisualisationSubsteps)
        .Property("Length", &W::Length)
        .Property("p0n", &W::p0n)
        .Property("p1n", &W::p1n)
        .Property("p2n", &W::p2n)
        .Property("p3n", &W::p3n)
        .Property("i", &W::i)
        .Property("Waypoints", &W::Waypoints);

    using T = WaypointProgressTracker;
    r.AddComponentType<T>("WaypointProgressTracker")
        .Field("cercuittofollow", &T::cercuittofollow)
        .Property("circuit", &T::circuit)
        .Field("lookAheadForTargetOffset", &T::lookAheadForTargetOffset)
        .Field("lookAheadForTargetFactor", &T::lookAheadForTargetFactor)
        .Field("lookAheadForSpeedOffset", &T::lookAheadForSpeedOffset)
        .Field("lookAheadForSpeedFactor", &T::lookAheadForSpeedFactor)
        .Field("progressStyle", &T::progressStyle)
        .Field("pointToPointThreshold", &T::pointToPointThreshold)
        .Property("progressPoint", &T::progressPoint)
        .Field("target", &T::target)
        .Property("progressDistance", &T::progressDistance)
        .Property("progressNum", &T::progressNum)
        .Property("lastPosition", &T::lastPosition)
        .Property("speed", &T::speed)
        .Method("Reset", &T::Reset);

    using A = CarAIControl;
    r.AddComponentType<A>("CarAIControl")
        .Field("m_CautiousSpeedFactor", &A::m_CautiousSpeedFactor)
        .Field("m_CautiousMaxAngle", &A::m_CautiousMaxAngle)
        .Field("m_CautiousMaxDistance", &A::m_CautiousMaxDistance)
        .Field("m_CautiousAngularVelocityFactor", &A::m_CautiousAngularVelocityFactor)
        .Field("m_SteerSensitivity", &A::m_SteerSensitivity)
        .Field("m_AccelSensitivity", &A::m_AccelSensitivity)
        .Field("m_BrakeSensitivity", &A::m_BrakeSensitivity)
        .Field("m_LateralWanderDistance", &A::m_LateralWanderDistance)
        .Field("m_LateralWanderSpeed", &A::m_LateralWanderSpeed)
        .Field("m_AccelWanderAmount", &A::m_AccelWanderAmount)
        .Field("m_AccelWanderSpeed", &A::m_AccelWanderSpeed)
        .Field("m_BrakeCondition", &A::m_BrakeCondition)
        .Field("m_Driving", &A::m_Driving)
        .Field("m_Target", &A::m_Target)
        .Field("m_StopWhenTargetReached", &A::m_StopWhenTargetReached)
        .Field("m_ReachTargetThreshold", &A::m_ReachTargetThreshold)
        .Property("m_RandomPerlin", &A::randomPerlin)
        .Field("m_CarController", &A::m_CarController)
        .Property("m_AvoidOtherCarTime", &A::avoidOtherCarTime)
        .Property("m_AvoidOtherCarSlowdown", &A::avoidOtherCarSlowdown)
        .Property("m_AvoidPathOffset", &A::avoidPathOffset)
        .Property("m_Rigidbody", &A::rigidbody)
        .Field("go", &A::go)
        .Field("cornerGrip", &A::cornerGrip, {0.0, 100.0})
        .Field("brakingGrip", &A::brakingGrip, {0.0, 100.0})
        .Field("slideLiftAngle", &A::slideLiftAngle, {0.0, 90.0});

    using M = aimanager;
    r.AddComponentType<M>("aimanager")
        .Field("aicar", &M::aicar)
        .Property("stopping", &M::stopping)
        .Property("checkposition", &M::checkposition)
        .Property("checkrotation", &M::checkrotation)
        .Field("altercheckposition", &M::altercheckposition)
        .Field("altercheckrotation", &M::altercheckrotation)
        .Field("lap", &M::lap)
        .Property("dwelltime", &M::dwelltime)
        .Property("worldfloor", &M::worldfloor)
        .Field("start", &M::start)
        .Field("checkpositions", &M::checkpositions)
        .Field("lappass", &M::lappass)
        .Method("startai", &M::startai);

    r.AddComponentType<aispawner>("aispawner")
        .Field("circuit", &aispawner::circuit)
        .Field("aicars", &aispawner::aicars)
        .Property("aiscript", &aispawner::aiscript);

    r.AddComponentType<dragpointscript>("dragpointscript")
        .Field("dragvalue", &dragpointscript::dragvalue);
}

}  // namespace dustrun
