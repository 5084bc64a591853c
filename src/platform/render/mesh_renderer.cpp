/*
 * Registers the renderer with its scene's RenderWorld when it starts running and removes it when
 * it stops.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace dustrun {

void MeshRenderer::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void MeshRenderer::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

}  // namespace dustrun
