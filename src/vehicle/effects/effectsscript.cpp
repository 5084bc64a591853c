/*
 * Each physics step of overlap sets the controller's road effects from the touched object's tag,
 * then decides on dirt from the shared player inputs and the body's speed. Since every overlap
 * rewrites roadeffect, the last one reported in a step wins.
 */
#include "vehicle/effects/effectsscript.h"

#include <glm/geometric.hpp>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_emitter.h"
#include "tags/tags.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"

namespace dustrun {

namespace {
constexpr float kRollingDirtMph = 20.0f;
}  // namespace

bool effectsscript::ThrowsDirt(bool onTerrain, float throttle, float footbrake, float speedMph) {
    if (!onTerrain) return false;
    if (footbrake != 0.0f) return false;
    // Only full throttle counts as accelerating: at 0.5 throttle, 20 mph throws nothing and 21 mph
    // does.
    if (throttle != 1.0f && speedMph <= kRollingDirtMph) return false;
    return true;
}

void effectsscript::OnOverlapStep(Collider& other) {
    bool onTerrain = other.object().tag == tag::kTerrain;
    CONTROLLER->roadeffect = !onTerrain;
    float speed = glm::length(car->velocity()) * kMphPerMetrePerSecond;
    if (!ThrowsDirt(onTerrain, CarUserControl::v, CarUserControl::b, speed)) return;
    nonbrake->SetActive(true);
    dirtthrow->Emit(1);
}

}  // namespace dustrun
