/*
 * Picks the camera, settings and volume that count for the scene from lists kept in joining order,
 * with the defaults or null when a list is empty.
 */
#include "platform/render/render_world.h"

#include "platform/render/camera.h"

namespace dustrun {

RenderWorld::RenderWorld(Scene&) {}

Camera* RenderWorld::activeCamera() const {
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera on a tie: depths 1, 3, 3 give the second.
    for (Camera* c : cameras_)
        if (!best || c->depth > best->depth) best = c;
    return best;
}

// Writes to the same object settings() returns, so fog() reads the new value at once.
void RenderWorld::SetFog(bool on) {
    if (settings_.empty())
        defaults_.fog = on;
    else
        settings_.front()->fog = on;
}

PostProcessVolume* RenderWorld::postProcessVolume() const {
    return volumes_.empty() ? nullptr : volumes_.front();
}

const RenderSettings& RenderWorld::settings() const {
    return settings_.empty() ? defaults_ : *settings_.front();
}

}  // namespace dustrun
