/*
 * Enters a water surface in the scene's RenderWorld while it runs, takes it out when it stops, and
 * registers its editable fields, with shoreDepth given the range 0 to 100.
 */
#include "platform/render/water_surface.h"

#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/render/render_world.h"

namespace dustrun {

void WaterSurface::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void WaterSurface::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

void RegisterWaterTypes(TypeRegistry& r) {
    r.AddComponentType<WaterSurface>("WaterSurface")
        .FIELDS_OF(WaterSurface, sizeX, sizeZ, color, deepColor, waveScale, waveSpeed)
        .FIELD_OF(WaterSurface, shoreDepth, {0, 100});  // m
}

}  // namespace dustrun
