#include "platform/render/mesh_renderer.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace dustrun {

void MeshRenderer::OnEnable() { scene().System<RenderWorld>().Add(this); }
void MeshRenderer::OnDisable() { scene().System<RenderWorld>().Remove(this); }

}  // namespace dustrun
