/*
 * Flattens the active canvases into one list of elements in drawing order, and answers which
 * control a point hits by walking that list backwards. LayoutUi sorts the canvases and runs LayOut
 * on each, which places an object in its parent's rectangle, records it and then recurses into its
 * children. Open drop-down lists are gathered separately and appended at the end, so they lie over
 * every canvas. Elements hold plain pointers to scene objects, so a layout must not be used after
 * those objects are gone.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/minimap.h"
#include "platform/ui/popup.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_world.h"

namespace dustrun {
namespace {

// The anchor as fractions of a rectangle's width and height from its top-left corner.
Vec2 AnchorFraction(UiAnchor a) {
    switch (a) {
        case UiAnchor::TopLeft:
            return {0.0f, 0.0f};
        case UiAnchor::Top:
            return {0.5f, 0.0f};
        case UiAnchor::TopRight:
            return {1.0f, 0.0f};
        case UiAnchor::Left:
            return {0.0f, 0.5f};
        case UiAnchor::Center:
            return {0.5f, 0.5f};
        case UiAnchor::Right:
            return {1.0f, 0.5f};
        case UiAnchor::BottomLeft:
            return {0.0f, 1.0f};
        case UiAnchor::Bottom:
            return {0.5f, 1.0f};
        case UiAnchor::BottomRight:
            return {1.0f, 1.0f};
    }
    return {0.5f, 0.5f};
}

// Treats a disabled component like an absent one, so callers test a single pointer.
template <class T>
T* Enabled(const SceneObject& o) {
    T* c = o.Find<T>();
    return c && c->enabled() ? c : nullptr;
}

// The nearest control above an element, which a press on it works.
struct Owners {
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    Dropdown* dropdown = nullptr;
};

// State shared by the whole walk. navigable is set anew for each canvas, while out and lists keep
// growing across them.
struct LayoutPass {
    ScreenRect window;
    bool navigable = false;
    std::vector<UiElement>& out;
    std::vector<UiElement> lists;  // open drop-down lists, drawn over everything
};

// Adds a window-sized catcher and then one element per option. Hit tests run from the back, so an
// item wins over the catcher, and a press anywhere else lands on the catcher as kOutsideList.
void AddList(LayoutPass& pass, const UiElement& box, Dropdown& d) {
    UiElement catcher;
    catcher.object = box.object;
    catcher.rect = pass.window;
    catcher.scale = box.scale;
    catcher.dropdown = &d;
    catcher.option = UiElement::kOutsideList;
    catcher.navigable = box.navigable;
    pass.lists.push_back(catcher);
    int count = static_cast<int>(d.options.size());
    for (int i = 0; i < count; ++i) {
        UiElement item = catcher;
        item.rect =
            DropdownItemRect(box.rect, d.itemHeight * box.scale, i, count, pass.window.height);
        item.option = i;
        pass.lists.push_back(item);
    }
}

void LayOut(LayoutPass& pass, SceneObject& o, const ScreenRect& parent, float scale, Owners owners,
            bool isRoot) {
    // Returning here drops the whole subtree, not just this object.
    if (!o.active()) return;
    // A canvas further down is a root of its own.
    if (!isRoot && Enabled<Canvas>(o)) return;

    ScreenRect rect = parent;
    if (const UiRect* r = Enabled<UiRect>(o))
        rect = PlaceRect(parent, r->anchor, r->x, r->y, r->width, r->height, scale);

    if (const Popup* p = Enabled<Popup>(o)) {
        UiElement dim;
        dim.object = &o;
        dim.rect = pass.window;
        dim.scale = scale;
        dim.backdrop = p;
        dim.navigable = pass.navigable;
        // Goes in before the window's own element and children, so they are drawn over the
        // backdrop and are hit first.
        pass.out.push_back(dim);
    }

    UiElement e;
    e.object = &o;
    e.rect = rect;
    e.scale = scale;
    e.image = Enabled<Image>(o);
    e.text = Enabled<Text>(o);
    e.loading = Enabled<LoadingPanel>(o);
    e.minimap = Enabled<MiniMap>(o);
    e.navigable = pass.navigable;
    // Found even when disabled, unlike the others: a disabled button still owns what is under it,
    // so a press there does not pass to a control higher up.
    Button* b = o.Find<Button>();
    Toggle* t = Enabled<Toggle>(o);
    Slider* sl = Enabled<Slider>(o);
    Dropdown* d = Enabled<Dropdown>(o);
    if (b || t || sl || d) {
        // Cleared first, so a button inside a toggle does not also carry the toggle.
        owners = {};
        owners.button = b;
        owners.toggle = t;
        owners.slider = sl;
        owners.dropdown = d;
        e.ownControl = true;
        if (b && b->enabled()) e.button = b;
    }
    // Children inherit these, so a press on an icon inside a toggle works the toggle.
    e.owner = owners.button;
    e.toggle = owners.toggle;
    e.slider = owners.slider;
    e.dropdown = owners.dropdown;
    bool control = e.ownControl && (e.button || t || sl || d);
    // A bare grouping object leaves no element, but its rectangle still places its children.
    if (e.image || e.text || control || e.loading || e.minimap) pass.out.push_back(e);
    if (d && e.ownControl && d->expanded()) AddList(pass, e, *d);

    for (Transform* child : o.transform().children())
        LayOut(pass, child->object(), rect, scale, owners, false);
}

// Text alone does not block, and neither does a toggle, slider or drop-down merely inherited from
// a parent; such a child needs an image that blocks.
bool BlocksPointer(const UiElement& e) {
    return e.button || (e.image && e.image->blocksPointer) || e.backdrop || e.option != -1 ||
           e.loading || (e.ownControl && (e.toggle || e.slider || e.dropdown));
}

}  // namespace

ScreenRect PlaceRect(const ScreenRect& parent, UiAnchor anchor, float x, float y, float width,
                     float height, float scale) {
    Vec2 f = AnchorFraction(anchor);
    ScreenRect r;
    r.width = width * scale;
    r.height = height * scale;
    // The same fraction is taken of parent and element, so matching points line up before the
    // offset. In a 1920 wide parent at scale 1, a Right anchor with width 200 and x -20 gives 1920
    // - 20 - 200 = 1700, leaving 20 pixels at the right edge.
    r.x = parent.x + f.x * parent.width + x * scale - f.x * r.width;
    r.y = parent.y + f.y * parent.height + y * scale - f.y * r.height;
    return r;
}

std::vector<UiElement> LayoutUi(Scene& scene, int width, int height) {
    std::vector<UiElement> out;
    UiWorld* world = scene.FindSystem<UiWorld>();
    if (!world) return out;
    std::vector<Canvas*> canvases = world->canvases();
    // Stable, so canvases with equal sortOrder keep the order the world lists them in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    ScreenRect window{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    LayoutPass pass{window, false, out, {}};
    for (Canvas* c : canvases) {
        // No owners: controls above a canvas don't own its elements.
        pass.navigable = c->keyboardNavigation;
        LayOut(pass, c->object(), window, c->ScaleFor(width, height), Owners{}, true);
    }
    // Only after the last canvas, or a later canvas would cover an open list.
    out.insert(out.end(), pass.lists.begin(), pass.lists.end());
    return out;
}

Button* UiElementAt(const std::vector<UiElement>& layout, Vec2 point) {
    return ControlAt(layout, point).button;
}

UiHit ControlAt(const std::vector<UiElement>& layout, Vec2 point) {
    UiHit hit;
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        if (!BlocksPointer(*it) || !it->rect.Contains(point)) continue;
        // Set even when the control cannot be used, so a caller can tell a swallowed press from a
        // miss. It points into layout and is valid only as long as that vector is.
        hit.element = &*it;
        if (it->option != -1) {
            hit.dropdown = it->dropdown;
            hit.option = it->option;
        } else if (it->backdrop || it->loading) {
            // Takes the press; nothing under it is reached.
        } else if (it->toggle) {
            if (it->toggle->CanInteract()) hit.toggle = it->toggle;
        } else if (it->slider) {
            if (it->slider->CanInteract()) hit.slider = it->slider;
        } else if (it->dropdown) {
            if (it->dropdown->CanInteract()) hit.dropdown = it->dropdown;
        } else if (it->owner && it->owner->CanInteract()) {
            hit.button = it->owner;
        }
        return hit;
    }
    return hit;
}

// Options run top to bottom whichever way the list opens. For a box at y 500, 40 high, with five
// 40 pixel items in a 720 window, the end would be 740, so item 0 goes to 300 and the last to 460.
ScreenRect DropdownItemRect(const ScreenRect& box, float itemHeight, int index, int count,
                            float windowHeight) {
    ScreenRect r{box.x, box.y + box.height + itemHeight * static_cast<float>(index), box.width,
                 itemHeight};
    // Opens upward when the list would run off the bottom of the window.
    if (box.y + box.height + itemHeight * static_cast<float>(count) > windowHeight)
        r.y = box.y - itemHeight * static_cast<float>(count - index);
    return r;
}

float SliderFractionAt(const ScreenRect& track, float x) {
    // The knob's centre reaches the ends of the track inset by half the track's height.
    float inset = 0.5f * track.height;
    float usable = track.width - 2.0f * inset;
    // A track no wider than it is high has no room for travel, and this also avoids dividing by
    // zero.
    if (usable <= 0.0f) return 0.0f;
    // A track at x 100, 220 wide and 20 high has inset 10 and 200 usable, so x 160 gives 50 / 200
    // = 0.25.
    return std::clamp((x - track.x - inset) / usable, 0.0f, 1.0f);
}

Button* UiElementAt(Scene& scene, int width, int height, Vec2 point) {
    // The temporary layout dies here, but the returned button belongs to the scene.
    return UiElementAt(LayoutUi(scene, width, height), point);
}

}  // namespace dustrun
