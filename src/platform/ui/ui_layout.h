#pragma once
// Where the retained UI sits on screen, and what a pointer touches. Pure functions of the scene
// and a window size, so they run headless; the desktop backend draws and routes from them.
//
// Draw order: canvases by sortOrder (then the order they were enabled), each canvas's objects
// depth-first, a parent before its children, earlier siblings first. Later is on top.
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_rect.h"

namespace dustrun {

class Button;
class Canvas;
class Dropdown;
class Image;
class LoadingPanel;
class MiniMap;
class Popup;
class Slider;
class Toggle;
class Scene;
class SceneObject;
class Text;

// Window pixels, origin at the top-left corner, +y down.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Half-open on the right and bottom edges, so neighbours never share a point.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

// The rectangle of a UiRect's fields inside `parent`; `scale` is window pixels per reference pixel.
ScreenRect PlaceRect(const ScreenRect& parent, UiAnchor anchor, float x, float y, float width,
                     float height, float scale);

// One object that draws or takes the pointer, after layout.
struct UiElement {
    Ref<SceneObject> object;
    ScreenRect rect;
    float scale = 1.0f;            // window pixels per reference pixel of its canvas
    const Image* image = nullptr;  // the object's enabled components, or null
    const Text* text = nullptr;
    Ref<Button> button;
    Ref<Button> owner;  // the button this element belongs to: its own, else the nearest above
    // The control (its own, else the nearest above) that a press here works.
    Ref<Toggle> toggle;
    Ref<Slider> slider;
    Ref<Dropdown> dropdown;
    bool ownControl = false;  // the control sits on this very object (not on an ancestor)
    // Of an open drop-down's list: the entry's index, or kOutsideList for the full-window
    // catcher behind the list that closes it.
    int option = -1;
    const Popup* backdrop = nullptr;  // a pop-up's full-window dimming, drawn under the pop-up
    const LoadingPanel* loading = nullptr;
    const MiniMap* minimap = nullptr;
    bool navigable = false;  // on a canvas with keyboard navigation

    static constexpr int kOutsideList = -2;
};

// What a press at a point works: the topmost element that takes the pointer decides. All null
// (and option -1) when that is nothing usable.
struct UiHit {
    const UiElement* element = nullptr;
    Ref<Button> button;
    Ref<Toggle> toggle;
    Ref<Slider> slider;
    Ref<Dropdown> dropdown;
    int option = -1;  // with dropdown: an entry of its open list, or UiElement::kOutsideList
};
UiHit ControlAt(const std::vector<UiElement>& layout, Vec2 point);

// The rectangle of an open drop-down's entry `index` below (or above, near the bottom) the box.
ScreenRect DropdownItemRect(const ScreenRect& box, float itemHeight, int index, int count,
                            float windowHeight);
// The slider's value under a pointer at window x, from 0 to 1.
float SliderFractionAt(const ScreenRect& track, float x);

// Every element of every live canvas for a window of width x height pixels, back to front.
std::vector<UiElement> LayoutUi(Scene& scene, int width, int height);

// The button a press at `point` (window pixels) reaches: the topmost element under the point
// that blocks the pointer (a button, or an image that blocks) decides. Null when that element
// belongs to no button, when its button cannot be used now, or when nothing is there.
Button* UiElementAt(const std::vector<UiElement>& layout, Vec2 point);
Button* UiElementAt(Scene& scene, int width, int height, Vec2 point);

}  // namespace dustrun
