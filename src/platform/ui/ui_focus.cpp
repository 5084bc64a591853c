#include "platform/ui/ui_focus.h"

#include <cmath>
#include <limits>

#include "platform/core/scene_object.h"
#include "platform/input/input_state.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/focus_marks.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace dustrun {
namespace {

bool Usable(const UiElement& e) {
    if (!e.ownControl || e.option != -1 || !e.navigable) return false;
    if (e.toggle) return e.toggle->CanInteract();
    if (e.slider) return e.slider->CanInteract();
    if (e.dropdown) return e.dropdown->CanInteract();
    return e.button && e.button->CanInteract();
}

Vec2 Centre(const ScreenRect& r) { return {r.x + 0.5f * r.width, r.y + 0.5f * r.height}; }

// The best candidate from `from` in direction `dir`: ahead of it, near its line.
const UiElement* Nearest(const std::vector<const UiElement*>& list, const UiElement& from,
                         Vec2 dir) {
    Vec2 c = Centre(from.rect);
    const UiElement* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const UiElement* e : list) {
        if (e->object == from.object) continue;
        Vec2 d = Centre(e->rect) - c;
        float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead <= 1.0f) continue;
        float side = std::fabs(d.x * dir.y - d.y * dir.x);
        float score = ahead + 2.0f * side;
        if (score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    return best;
}

}  // namespace

const UiElement* StartOf(const std::vector<const UiElement*>& list) {
    for (const UiElement* e : list)
        if (e->object->Find<FirstFocus>()) return e;
    return list.empty() ? nullptr : list.front();
}

std::vector<const UiElement*> FocusCandidates(const std::vector<UiElement>& layout) {
    // Only what lies over the topmost pop-up's backdrop.
    std::size_t from = 0;
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].backdrop && layout[i].navigable) from = i;
    std::vector<const UiElement*> out;
    for (std::size_t i = from; i < layout.size(); ++i)
        if (Usable(layout[i])) out.push_back(&layout[i]);
    return out;
}

void UiFocus::Update(const std::vector<UiElement>& layout, InputState& in) {
    bool up = in.GetKeyDown("up"), down = in.GetKeyDown("down"), left = in.GetKeyDown("left"),
         right = in.GetKeyDown("right"), tab = in.GetKeyDown("tab");
    bool press = in.GetKeyDown("return") || in.GetKeyDown("space");
    bool back = in.GetKeyDown("escape") || in.GetKeyDown("backspace") || in.GetKeyDown("padback");
    bool move = up || down || left || right || tab;
    // A player on keys keeps the ring in sight, so a view that opens shows where it starts.
    if (!(move || press || back || visible_)) return;

    std::vector<const UiElement*> list = FocusCandidates(layout);
    const UiElement* current = nullptr;
    for (const UiElement* e : list)
        if (e->object == focused_) current = e;
    if (!current) {
        option_ = -1;
        if (list.empty()) {
            focused_ = nullptr;
            visible_ = visible_ || move || press || back;
            return;
        }
        // A new view (or the first key) starts on its first control, and that key only shows it.
        // Escape and Return keep their own meaning (back, the quit question), and the view they
        // open shows the ring.
        if (!visible_ && !move) {
            visible_ = true;
            return;
        }
        focused_ = StartOf(list)->object;
        visible_ = true;
        return;
    }
    if (!(move || press || back)) return;
    visible_ = true;

    // An open list takes the keys until it closes.
    if (Dropdown* d = current->dropdown; d && d->expanded()) {
        int count = static_cast<int>(d->options.size());
        if (option_ < 0) option_ = d->value;
        if (up) option_ = std::max(0, option_ - 1);
        if (down) option_ = std::min(count - 1, option_ + 1);
        if (press) {
            d->Hide();
            d->SetValue(option_);
            option_ = -1;
        } else if (back) {
            d->Hide();
            option_ = -1;
            // Used up here: the panel behind the list stays open.
            for (const char* key : {"escape", "backspace", "padback"}) in.UseKeyDown(key);
        }
        return;
    }
    option_ = -1;

    if (press) {
        if (current->toggle)
            current->toggle->Click();
        else if (current->dropdown)
            current->dropdown->Show();
        else if (current->button && !current->slider)
            current->button->Click();
        return;
    }
    if (current->slider && (left || right)) {
        current->slider->Step(right ? 1 : -1);
        return;
    }
    const UiElement* next = nullptr;
    if (tab) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == current) next = list[(i + 1) % list.size()];
    } else if (up || down || left || right) {
        Vec2 dir = up ? Vec2(0, -1) : down ? Vec2(0, 1) : left ? Vec2(-1, 0) : Vec2(1, 0);
        next = Nearest(list, *current, dir);
    }
    if (next) focused_ = next->object;
}

}  // namespace dustrun
