#include "platform/render/water_surface.h"

#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/render/render_world.h"

namespace dustrun {

void WaterSurface::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void WaterSurface::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

void RegisterWaterTypes(TypeRegistry& r) {
    r.AddComponentType<WaterSurface>("WaterSurface")
        .FIELD_OF(WaterSurface, sizeX)
        .FIELD_OF(WaterSurface, sizeZ)
        .FIELD_OF(WaterSurface, color)
        .FIELD_OF(WaterSurface, deepColor)
        .FIELD_OF(WaterSurface, waveScale)
        .FIELD_OF(WaterSurface, waveSpeed);
}

}  // namespace dustrun
