#include "platform/render/render_world.h"

#include "platform/render/camera.h"

namespace dustrun {

RenderWorld::RenderWorld(Scene&) {}

Camera* RenderWorld::activeCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (!best || c->depth > best->depth) best = c;
    return best;
}

const RenderSettings& RenderWorld::settings() const {
    return settings_.empty() ? defaults_ : *settings_.front();
}

}  // namespace dustrun
