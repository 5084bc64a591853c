/*
 * Keeps the probe in the RenderWorld's probes() list from when it starts running until it stops.
 */
#include "platform/render/reflection_probe.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace dustrun {

void ReflectionProbe::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void ReflectionProbe::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

}  // namespace dustrun
