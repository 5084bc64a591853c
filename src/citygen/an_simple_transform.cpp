/*
 * Multiplies a small per-frame turn onto the right of the local rotation, which keeps the axis the
 * object's own.
 */
#include "citygen/an_simple_transform.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace dustrun {

void AN_SimpleTransform::Update() {
    Transform& t = transform();
    t.localRotation =
        t.localRotation * AngleAxis(RotateSpeed * engine().time().deltaTime, Vec3(0, 1, 0));
}

}  // namespace dustrun
