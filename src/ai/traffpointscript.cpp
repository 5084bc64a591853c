/*
 * Reacts to tagged cars entering a trigger by toggling two scene objects.
 */
#include "ai/traffpointscript.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "tags/tags.h"

namespace dustrun {

void TRAFFPOINTSCRIPT::OnOverlapBegin(Collider& other) {
    const SceneObject& o = other.object();
    if (!(o.HasTag(tag::kPlayer) || o.HasTag(tag::kAiCar))) return;
    const float now = static_cast<float>(engine().time().Now());
    // After firing at 10 s, cooldown is 17, so an entry at exactly 17 s is still refused.
    if (now <= cooldown) return;
    truck2enable->SetActive(true);
    truck2disable->SetActive(false);
    cooldown = now + 7.0f;
}

}  // namespace dustrun
