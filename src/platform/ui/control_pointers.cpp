/*
 * Remembers what each pointer went down on and compares it with what lies under the pointer when
 * it lifts. Down adds a hold, Move drags held sliders, and Up removes the hold before acting on
 * it.
 */
#include "platform/ui/control_pointers.h"

#include <algorithm>

#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace dustrun {

bool ControlPointers::Down(const std::vector<UiElement>& layout, PointerId id, Vec2 point) {
    UiHit hit = ControlAt(layout, point);
    if (!hit.slider && !hit.toggle && !hit.dropdown) return false;
    Hold& h = holds_.emplace_back();
    h.id = id;
    if (hit.slider) {
        // The track is the slider's own rectangle, wherever on it (or its knob) the press was.
        h.slider = hit.slider;
        h.track = hit.element->rect;
        // The hit may be on a part of the slider, so the element marked as its own control
        // supplies the track; without one, the hit element's rectangle stays. The track is then
        // fixed for the whole drag.
        for (const UiElement& e : layout)
            if (e.ownControl && e.slider == hit.slider) h.track = e.rect;
        hit.slider->SetNormalized(SliderFractionAt(h.track, point.x));
    } else if (hit.toggle) {
        h.toggle = hit.toggle;
    } else {
        h.dropdown = hit.dropdown;
        h.option = hit.option;
    }
    return true;
}

void ControlPointers::Move(PointerId id, Vec2 point) {
    // Checked on every move, since a slider can be destroyed or disabled in mid-drag.
    for (const Hold& h : holds_)
        if (h.id == id && h.slider && h.slider->CanInteract())
            h.slider->SetNormalized(SliderFractionAt(h.track, point.x));
}

bool ControlPointers::Up(const std::vector<UiElement>& layout, PointerId id, Vec2 point) {
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.id == id; });
    if (it == holds_.end()) return false;
    // Copied and erased first, so a handler that changes holds_ cannot invalidate what is used
    // below.
    Hold h = *it;
    holds_.erase(it);
    UiHit hit = ControlAt(layout, point);
    // The hold must be non-null first, or a lift over empty space would match null with null.
    if (h.toggle && hit.toggle == h.toggle) {
        h.toggle->Click();
    } else if (Dropdown* d = h.dropdown; d && hit.dropdown == d) {
        // Pressing entry 2 and lifting over entry 2 chooses it; lifting over entry 3 does nothing
        // and leaves the list open. The list is hidden first, so change handlers find it closed.
        if (h.option >= 0 && hit.option == h.option) {
            d->Hide();
            d->SetValue(h.option);
        } else if (h.option == UiElement::kOutsideList && hit.option == h.option) {
            d->Hide();
        } else if (h.option == -1 && hit.option == -1) {
            d->Click();
        }
    }
    return true;
}

bool ControlPointers::Holding(PointerId id) const {
    return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.id == id; });
}

}  // namespace dustrun
