/*
 * Joins the RenderWorld while running; the earliest joined supplies settings(), and the defaults
 * apply when none is left.
 */
#include "platform/render/render_settings.h"

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace dustrun {

void RenderSettings::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void RenderSettings::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

}  // namespace dustrun
