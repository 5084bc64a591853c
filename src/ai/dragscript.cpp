#include "ai/dragscript.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {

void dragscript::OnCollisionEnter(const Collision& collision) {
    if (!trafcar || !collision.gameObject) return;
    const SceneObject& other = *collision.gameObject;
    if (other.CompareTag("Player") || other.CompareTag("aicar")) trafcar->drag = 1000.0f;
    if (other.CompareTag("aicar"))
        trafcar->Teleport(trafcar->transform().position(), other.transform().rotation());
}

// The hold lasts until the next frame.
void dragscript::Update() {
    if (trafcar) trafcar->drag = 0.1f;
}

}  // namespace dustrun
