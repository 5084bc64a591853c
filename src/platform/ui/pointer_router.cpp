/*
 * Keeps a list of which pointer holds which button. Down adds a hold, and every press that ends by
 * lifting, repeating or losing focus goes through Drop, which releases the button and clicks it
 * only if it is also the one passed as under the pointer.
 */
#include "platform/ui/pointer_router.h"

#include <algorithm>

#include "platform/ui/button.h"

namespace dustrun {

bool PointerRouter::Holding(PointerId id) const {
    return std::any_of(holds_.begin(), holds_.end(), [id](const Hold& h) { return h.id == id; });
}

void PointerRouter::Down(PointerId id, Button* target) {
    // A pointer that went down twice without lifting (a lost event) lifts first.
    for (std::size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i].id == id) {
            Drop(i, nullptr);
            break;
        }
    if (!target || !target->CanInteract()) return;
    holds_.push_back({id, target});
    target->Press();
}

void PointerRouter::Up(PointerId id, Button* under) {
    for (std::size_t i = 0; i < holds_.size(); ++i)
        if (holds_[i].id == id) {
            Drop(i, under);
            return;
        }
}

void PointerRouter::ReleaseAll() {
    while (!holds_.empty()) Drop(holds_.size() - 1, nullptr);
}

void PointerRouter::Drop(std::size_t index, Button* under) {
    Ref<Button> button = holds_[index].button;
    // Erased before any button call, so the scan below sees only the other pointers' holds.
    holds_.erase(holds_.begin() + static_cast<long>(index));
    if (!button) return;
    bool stillHeld = std::any_of(holds_.begin(), holds_.end(),
                                 [&](const Hold& h) { return h.button == button; });
    if (!stillHeld) button->Release();
    // Tested again, since the ref reads null if the button was destroyed during Release.
    if (button && under == button) button->Click();
}

}  // namespace dustrun
