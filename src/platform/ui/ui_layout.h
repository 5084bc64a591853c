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
class Image;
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
    SceneObject* object = nullptr;
    ScreenRect rect;
    float scale = 1.0f;            // window pixels per reference pixel of its canvas
    const Image* image = nullptr;  // the object's enabled components, or null
    const Text* text = nullptr;
    Button* button = nullptr;
    Button* owner = nullptr;  // the button this element belongs to: its own, else the nearest above
};

// Every element of every live canvas for a window of width x height pixels, back to front.
std::vector<UiElement> LayoutUi(Scene& scene, int width, int height);

// The button a press at `point` (window pixels) reaches: the topmost element under the point
// that blocks the pointer (a button, or an image that blocks) decides. Null when that element
// belongs to no button, when its button cannot be used now, or when nothing is there.
Button* UiElementAt(const std::vector<UiElement>& layout, Vec2 point);
Button* UiElementAt(Scene& scene, int width, int height, Vec2 point);

}  // namespace dustrun
