#pragma once
// Mouse look shared by the city walker and the flying viewer: turns the owner about its own
// vertical axis and tilts its camera within -85..60 degrees.
#include "platform/core/component.h"

namespace dustrun {

struct MouseLookState {
    float xmouse = 0.0f;     // this frame's turn, degrees
    float ymouse = 0.0f;     // this frame's tilt, degrees
    float yRotation = 0.0f;  // camera tilt, degrees, -85..60
};

// One frame of look for `owner` with `camera` (its child, may be null) at `sensitivity`
// degrees per unit of mouse input per second.
void ApplyMouseLook(Component& owner, Transform* camera, float sensitivity, float& xmouse,
                    float& ymouse, float& yRotation);

// The camera a walker or viewer looks through: its own child camera, else the scene's deepest.
Transform* FindLookCamera(Component& owner);

}  // namespace dustrun
