/*
 * Moves one shared splash to whatever overlaps the volume and hides it on any exit.
 */
#include "vehicle/effects/watereffect.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace dustrun {

void watereffect::OnOverlapStep(Collider& other) {
    Vec3 at = other.object().transform().position();
    Vec3 own = effect->transform().position();
    // With the default offsets, an object at x 10, z 20 puts it at x 16, z 38.
    effect->transform().SetPosition(Vec3(at.x + offfx, own.y, at.z + offfy));
    effect->SetActive(true);
}

void watereffect::OnOverlapEnd(Collider&) { effect->SetActive(false); }

}  // namespace dustrun
