#include "vehicle/effects/spark.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_emitter.h"

namespace dustrun {

bool spark::MakesSparks(std::string_view tag) {
    return tag != "nulltag" && tag != "checkpoint" && tag != "stopdrag";
}

void spark::OnTriggerStay(Collider& other) {
    if (sparks && MakesSparks(other.gameObject().tag)) sparks->Emit(1);
}

}  // namespace dustrun
