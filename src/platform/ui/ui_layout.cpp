#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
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

template <class T>
T* Enabled(const SceneObject& o) {
    T* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

void LayOut(SceneObject& o, const ScreenRect& parent, float scale, Button* owner, bool isRoot,
            std::vector<UiElement>& out) {
    if (!o.activeSelf()) return;
    // A canvas further down is a root of its own.
    if (!isRoot && Enabled<Canvas>(o)) return;

    ScreenRect rect = parent;
    if (const UiRect* r = Enabled<UiRect>(o))
        rect = PlaceRect(parent, r->anchor, r->x, r->y, r->width, r->height, scale);

    UiElement e;
    e.object = &o;
    e.rect = rect;
    e.scale = scale;
    e.image = Enabled<Image>(o);
    e.text = Enabled<Text>(o);
    if (Button* b = o.GetComponent<Button>()) {
        owner = b;
        if (b->enabled()) e.button = b;
    }
    e.owner = owner;
    if (e.image || e.text || e.button) out.push_back(e);

    for (Transform* child : o.transform().children())
        LayOut(child->gameObject(), rect, scale, owner, false, out);
}

bool BlocksPointer(const UiElement& e) { return e.button || (e.image && e.image->blocksPointer); }

}  // namespace

ScreenRect PlaceRect(const ScreenRect& parent, UiAnchor anchor, float x, float y, float width,
                     float height, float scale) {
    Vec2 f = AnchorFraction(anchor);
    ScreenRect r;
    r.width = width * scale;
    r.height = height * scale;
    r.x = parent.x + f.x * parent.width + x * scale - f.x * r.width;
    r.y = parent.y + f.y * parent.height + y * scale - f.y * r.height;
    return r;
}

std::vector<UiElement> LayoutUi(Scene& scene, int width, int height) {
    std::vector<UiElement> out;
    UiWorld* world = scene.FindSystem<UiWorld>();
    if (!world) return out;
    std::vector<Canvas*> canvases = world->canvases();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    ScreenRect window{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    for (Canvas* c : canvases) {
        // The canvas's owner is null: buttons above a canvas don't own its elements.
        LayOut(c->gameObject(), window, c->ScaleFor(width, height), nullptr, true, out);
    }
    return out;
}

Button* UiElementAt(const std::vector<UiElement>& layout, Vec2 point) {
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        if (!BlocksPointer(*it) || !it->rect.Contains(point)) continue;
        Button* b = it->owner;
        return b && b->CanInteract() ? b : nullptr;
    }
    return nullptr;
}

Button* UiElementAt(Scene& scene, int width, int height, Vec2 point) {
    return UiElementAt(LayoutUi(scene, width, height), point);
}

}  // namespace dustrun
