#include "vehicle/effects/spark.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_emitter.h"
#include "tags/tags.h"

namespace dustrun {

bool spark::MakesSparks(std::string_view tag) {
    // The lap gate and water volumes need their own tags for the race rules, so they cannot
    // carry "nulltag"; they are no more scenery than a checkpoint is.
    for (std::string_view none :
         {tag::kNullTag, tag::kCheckpoint, tag::kStopDrag, tag::kRaceCheck, tag::kWater})
        if (tag == none) return false;
    return true;
}

void spark::OnOverlapStep(Collider& other) {
    if (MakesSparks(other.object().tag)) sparks->Emit(1);
}

}  // namespace dustrun
