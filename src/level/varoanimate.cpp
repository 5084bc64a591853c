/*
 * Places its object at Start, then closes part of the remaining gap each frame.
 */
#include "level/varoanimate.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace dustrun {

Vec3 varoanimate::Step(const Vec3& p, const Vec3& q, float dt, float rate) {
    // At 0.02 s and rate 1 the step covers 2% of the gap; the clamp prevents overshoot.
    return p + (q - p) * Clamp01(dt * rate);
}

void varoanimate::Start() { transform().SetPosition(initposition); }

void varoanimate::Update() {
    transform().SetPosition(Step(transform().position(), finalpoint->transform().position(),
                                 scene().time().deltaTime, duration));
}

}  // namespace dustrun
