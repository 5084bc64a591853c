/*
 * Overlap steps stamp the clock and show the group; the frame update hides it once that stamp is
 * old.
 */
#include "ai/truckdisable.h"

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "tags/tags.h"

namespace dustrun {

void truckdisable::OnOverlapStep(Collider& other) {
    if (!other.object().HasTag(tag::kPlayer)) return;
    lasttime = static_cast<float>(engine().time().Now());
    for (SceneObject* o : showobject) o->SetActive(true);
}

void truckdisable::Update() {
    // With lasttime still 0, nothing is hidden during the clock's first two seconds.
    if (engine().time().Now() <= lasttime + 2.0) return;
    for (SceneObject* o : showobject) o->SetActive(false);
}

}  // namespace dustrun
