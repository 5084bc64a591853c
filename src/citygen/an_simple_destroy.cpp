/*
 * Runs once at Start, either drawing for the whole object or thinning its children.
 */
#include "citygen/an_simple_destroy.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace dustrun {

void AN_SimpleDestroy::Start() {
    if (DestroyChildrens) {
        Delete();
        return;
    }
    i = engine().random().Range(0, 100);
    // With Chance 49 the draws 0..49 keep the object and 50..99 remove it.
    if (i > Chance) scene().DestroyNow(&object());
}

void AN_SimpleDestroy::Delete() {
    int n = static_cast<int>(transform().children().size()) - LeaveCount;
    while (n > 0) {
        // The list is fetched again on each pass so that the index is drawn against its current
        // size.
        const auto& children = transform().children();
        i = engine().random().Range(0, static_cast<int>(children.size()));
        scene().DestroyNow(&children[i]->object());
        --n;
    }
}

}  // namespace dustrun
