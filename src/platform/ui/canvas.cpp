/*
 * Works out the window scale and keeps the canvas registered with the scene's UiWorld while it
 * runs.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/ui_world.h"

namespace dustrun {

float Canvas::ScaleFor(int width, int height) const {
    // A reference size of zero or less counts as scale 1, avoiding the division. With 1280 x 720,
    // a 1920 x 1200 window gives min(1.5, 1.67) = 1.5.
    float sx = referenceWidth > 0.0f ? static_cast<float>(width) / referenceWidth : 1.0f;
    float sy = referenceHeight > 0.0f ? static_cast<float>(height) / referenceHeight : 1.0f;
    return std::min(sx, sy);
}

void Canvas::OnStartRunning() { scene().System<UiWorld>().Add(this); }
void Canvas::OnStopRunning() { scene().System<UiWorld>().Remove(this); }

}  // namespace dustrun
