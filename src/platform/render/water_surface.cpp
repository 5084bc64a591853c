#include "platform/render/water_surface.h"

#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/render/render_world.h"

namespace dustrun {

void WaterSurface::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void WaterSurface::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

void RegisterWaterTypes(TypeRegistry& r) {
    r.AddComponentType<WaterSurface>("WaterSurface")
        .Field("sizeX", &WaterSurface::sizeX)
        .Field("sizeZ", &WaterSurface::sizeZ)
        .Field("color", &WaterSurface::color)
        .Field("deepColor", &WaterSurface::deepColor)
        .Field("waveScale", &WaterSurface::waveScale)
        .Field("waveSpeed", &WaterSurface::waveSpeed);
}

}  // namespace dustrun
