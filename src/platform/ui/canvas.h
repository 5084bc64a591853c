#pragma once
// Root of a screen UI. Its elements are laid out in reference pixels and scaled uniformly to
// the window: the scale is the smaller of width / referenceWidth and height / referenceHeight,
// so a layout made for the reference size always fits, and anchors follow the window's edges.
#include "platform/core/component.h"

namespace dustrun {

class Canvas : public Component {
  public:
    float referenceWidth = 1280.0f;  // reference pixels
    float referenceHeight = 720.0f;  // reference pixels
    int sortOrder = 0;               // canvases of higher order draw on top and are hit first
    // Its controls take keyboard and gamepad focus (menus); off for a driving HUD, whose keys
    // steer the car.
    bool keyboardNavigation = false;

    // Window pixels per reference pixel for a window of width x height pixels.
    float ScaleFor(int width, int height) const;

    void OnStartRunning() override;
    void OnStopRunning() override;
};

}  // namespace dustrun
