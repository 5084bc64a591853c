#include "platform/ui/pointer_router.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/button.h"

namespace dustrun {

Button* PointerRouter::Live(Scene& scene, SceneObject* object) const {
    if (!scene.Contains(object)) return nullptr;
    return object->Find<Button>();
}

bool PointerRouter::Holding(PointerId id) const {
    return std::any_of(holds_.begin(), holds_.end(), [id](const Hold& h) { return h.id == id; });
}

void PointerRouter::Down(Scene& scene, PointerId id, Button* target) {
    // A pointer that went down twice without lifting (a lost event) lifts first.
    for (std::size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i].id == id) {
            Drop(scene, i, nullptr);
            break;
        }
    if (!target || !target->CanInteract()) return;
    holds_.push_back({id, &target->object()});
    target->Press();
}

void PointerRouter::Up(Scene& scene, PointerId id, Button* under) {
    for (std::size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i].id == id) {
            Drop(scene, i, under);
            return;
        }
}

void PointerRouter::ReleaseAll(Scene& scene) {
    while (!holds_.empty()) Drop(scene, holds_.size() - 1, nullptr);
}

void PointerRouter::Drop(Scene& scene, std::size_t index, Button* under) {
    SceneObject* object = holds_[index].object;
    holds_.erase(holds_.begin() + static_cast<long>(index));
    Button* button = Live(scene, object);
    if (!button) return;
    bool stillHeld = std::any_of(holds_.begin(), holds_.end(),
                                 [object](const Hold& h) { return h.object == object; });
    if (!stillHeld) button->Release();
    if (under == button) button->Click();
}

}  // namespace dustrun
