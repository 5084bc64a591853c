/*
 * A contact raises the body's drag to 1000 and Update writes 0.1 back every frame, so drag set by
 * other code does not last either.
 */
#include "ai/dragscript.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "tags/tags.h"

namespace dustrun {

void dragscript::OnContactBegin(const Contact& collision) {
    if (!collision.object) return;
    const SceneObject& other = *collision.object;
    if (other.HasTag(tag::kPlayer) || other.HasTag(tag::kAiCar)) trafcar->drag = 1000.0f;
    // Takes the opponent's facing but keeps its own position.
    if (other.HasTag(tag::kAiCar))
        trafcar->Teleport(trafcar->transform().position(), other.transform().rotation());
}

// The hold lasts until the next frame.
void dragscript::Update() { trafcar->drag = 0.1f; }

}  // namespace dustrun
