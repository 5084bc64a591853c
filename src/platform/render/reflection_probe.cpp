#include "platform/render/reflection_probe.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace dustrun {

void ReflectionProbe::OnEnable() { scene().System<RenderWorld>().Add(this); }
void ReflectionProbe::OnDisable() { scene().System<RenderWorld>().Remove(this); }

}  // namespace dustrun
