#include "platform/ui/control_pointers.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace dustrun {

bool ControlPointers::Down(Scene& scene, const std::vector<UiElement>& layout, PointerId id,
                           Vec2 point) {
    (void)scene;
    UiHit hit = ControlAt(layout, point);
    if (hit.slider) {
        // The track is the slider's own rectangle, wherever on it (or its knob) the press was.
        ScreenRect track = hit.element->rect;
        for (const UiElement& e : layout)
            if (e.ownControl && e.slider == hit.slider) track = e.rect;
        holds_.push_back({id, &hit.slider->object(), -1, track});
        hit.slider->SetNormalized(SliderFractionAt(track, point.x));
        return true;
    }
    if (hit.toggle) {
        holds_.push_back({id, &hit.toggle->object(), -1, {}});
        return true;
    }
    if (hit.dropdown) {
        holds_.push_back({id, &hit.dropdown->object(), hit.option, {}});
        return true;
    }
    return false;
}

void ControlPointers::Move(Scene& scene, PointerId id, Vec2 point) {
    for (const Hold& h : holds_) {
        if (h.id != id || !scene.Contains(h.object)) continue;
        if (Slider* s = h.object->Find<Slider>(); s && s->CanInteract())
            s->SetNormalized(SliderFractionAt(h.track, point.x));
    }
}

bool ControlPointers::Up(Scene& scene, const std::vector<UiElement>& layout, PointerId id,
                         Vec2 point) {
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.id == id; });
    if (it == holds_.end()) return false;
    Hold h = *it;
    holds_.erase(it);
    if (!scene.Contains(h.object)) return true;
    UiHit hit = ControlAt(layout, point);
    if (Toggle* t = h.object->Find<Toggle>(); t && hit.toggle == t) {
        t->Click();
    } else if (Dropdown* d = h.object->Find<Dropdown>(); d && hit.dropdown == d) {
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
