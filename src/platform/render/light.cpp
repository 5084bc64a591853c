/*
 * Keeps a light registered with its scene's RenderWorld while it runs, and derives its unit
 * direction from the transform.
 */
#include "platform/render/light.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace dustrun {

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void Light::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

}  // namespace dustrun
