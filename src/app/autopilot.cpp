#include "app/autopilot.h"

#include "ai/car_ai_control.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "vehicle/car_controller.h"

namespace dustrun {

CarAIControl* AttachAutopilot(SceneObject& car, WaypointCircuit& route) {
    auto* controller = car.GetComponent<CarController>();
    if (!controller) return nullptr;
    SceneObject* target = car.scene().CreateObject(car.name + "AutopilotTarget");
    auto* tracker = car.AddComponent<WaypointProgressTracker>();
    tracker->cercuittofollow = &route;
    tracker->target = target;
    // The opponents' driver tuning (tools/gen_cars.py).
    tracker->lookAheadForTargetOffset = 8.0f;
    tracker->lookAheadForTargetFactor = 0.3f;
    tracker->lookAheadForSpeedOffset = 12.0f;
    tracker->lookAheadForSpeedFactor = 1.4f;
    auto* ai = car.AddComponent<CarAIControl>();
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
    ai->cornerGrip = 13.0f;
    ai->brakingGrip = 14.0f;
    ai->slideLiftAngle = 5.0f;
    ai->steerUnits = 25.0f;  // the player's cars steer 1 degree per unit
    ai->SetTarget(target);
    ai->go = true;
    controller->TakeOver(*ai);
    return ai;
}

}  // namespace dustrun
