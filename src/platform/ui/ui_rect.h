#pragma once
// A screen rectangle inside its parent's rectangle (the nearest UiRect above it under the same
// canvas, else the whole canvas). The anchor names a point of the parent and the same point of
// this rectangle; the offset moves this rectangle from there. Units are reference pixels of the
// canvas; +x is right and +y is DOWN for every anchor, so a bottom-anchored element sits above
// the edge with a negative y. An object under a canvas without a UiRect fills its parent.
#include "platform/core/component.h"

namespace dustrun {

enum class UiAnchor {
    Center,
    TopLeft,
    Top,
    TopRight,
    Left,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

class UiRect : public Component {
  public:
    UiAnchor anchor = UiAnchor::Center;
    float x = 0.0f;         // offset, reference pixels, + right
    float y = 0.0f;         // offset, reference pixels, + down
    float width = 100.0f;   // reference pixels
    float height = 100.0f;  // reference pixels
};

}  // namespace dustrun
