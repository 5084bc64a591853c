#include "platform/render/register_render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_processing.h"
#include "platform/render/reflection_probe.h"
#include "platform/render/render_settings.h"
#include "platform/render/road_ribbon.h"
#include "platform/render/terrain.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/water_surface.h"

namespace dustrun {

void RegisterRenderTypes(TypeRegistry& r) {
    r.AddEnum<PrimitiveMesh>("PrimitiveMesh",
                             {{"box", static_cast<int>(PrimitiveMesh::Box)},
                              {"sphere", static_cast<int>(PrimitiveMesh::Sphere)},
                              {"cylinder", static_cast<int>(PrimitiveMesh::Cylinder)},
                              {"plane", static_cast<int>(PrimitiveMesh::Plane)},
                              {"capsule", static_cast<int>(PrimitiveMesh::Capsule)},
                              {"tyre", static_cast<int>(PrimitiveMesh::Tyre)},
                              {"rim", static_cast<int>(PrimitiveMesh::Rim)},
                              {"cone", static_cast<int>(PrimitiveMesh::Cone)}});
    r.AddComponentType<MeshRenderer>("MeshRenderer")
        .FIELD_OF(MeshRenderer, mesh)
        .FIELD_OF(MeshRenderer, color)
        .FIELD_OF(MeshRenderer, visible)
        .FIELD_OF(MeshRenderer, smoothness)
        .FIELD_OF(MeshRenderer, emission)
        .FIELD_OF(MeshRenderer, castShadows);
    r.AddComponentType<Camera>("Camera")
        .FIELD_OF(Camera, fieldOfView)
        .FIELD_OF(Camera, nearClip)
        .FIELD_OF(Camera, farClip)
        .FIELD_OF(Camera, depth);
    r.AddComponentType<Light>("Light").FIELD_OF(Light, color).FIELD_OF(Light, intensity);
    r.AddComponentType<RenderSettings>("RenderSettings")
        .FIELD_OF(RenderSettings, fog)
        .FIELD_OF(RenderSettings, fogColor)
        .FIELD_OF(RenderSettings, fogStart)
        .FIELD_OF(RenderSettings, fogEnd)
        .FIELD_OF(RenderSettings, ambientColor)
        .FIELD_OF(RenderSettings, skyColor)
        .FIELD_OF(RenderSettings, horizonColor)
        .FIELD_OF(RenderSettings, sunSize);
    r.AddRecord<TerrainPatch>("TerrainPatch")
        .FIELD_OF(TerrainPatch, x, {-1e5, 1e5})          // m
        .FIELD_OF(TerrainPatch, z, {-1e5, 1e5})          // m
        .FIELD_OF(TerrainPatch, sizeX, {-1e5, 1e5})      // m
        .FIELD_OF(TerrainPatch, sizeZ, {-1e5, 1e5})      // m
        .FIELD_OF(TerrainPatch, angle, {-3600, 3600})    // degrees
        .FIELD_OF(TerrainPatch, height, {-1e4, 1e4})     // m
        .FIELD_OF(TerrainPatch, endHeight, {-1e4, 1e4})  // m
        .FIELD_OF(TerrainPatch, blend, {0, 1e5});        // m
    r.AddComponentType<Terrain>("Terrain")
        .FIELD_OF(Terrain, color)
        .FIELD_OF(Terrain, sizeX, {1, 1e5})             // m
        .FIELD_OF(Terrain, sizeZ, {1, 1e5})             // m
        .FIELD_OF(Terrain, maxHeight, {-1e4, 1e4})      // m
        .FIELD_OF(Terrain, resolution, {2, 1025})       // samples per side
        .FIELD_OF(Terrain, noiseScale, {0, 100})        // per m
        .FIELD_OF(Terrain, octaves, {0, 12})            // beyond 12 a float adds nothing
        .FIELD_OF(Terrain, persistence, {0, 10})        // factor
        .FIELD_OF(Terrain, noiseOffsetX, {-1e6, 1e6})   // m
        .FIELD_OF(Terrain, noiseOffsetZ, {-1e6, 1e6})   // m
        .FIELD_OF(Terrain, patches, {.maxCount = 256})  // each costs a pass over every sample
        .FIELD_OF(Terrain, heightData,
                  {-1e4, 1e4, 1025 * 1025})  // m; the largest resolution squared
        .FIELD_OF(Terrain, detailObjectDensity)
        .FIELD_OF(Terrain, detailObjectDistance)
        .FIELD_OF(Terrain, treeDistance)
        .FIELD_OF(Terrain, treeDensity)
        .FIELD_OF(Terrain, treeMinHeight)
        .FIELD_OF(Terrain, heightmapPixelError)
        .FIELD_OF(Terrain, decorationSeed)
        .FIELD_OF(Terrain, shoreHeight)
        .METHOD_OF(Terrain, Regenerate)
        .METHOD_OF(Terrain, Flush);
    r.AddComponentType<ReflectionProbe>("ReflectionProbe")
        .FIELD_OF(ReflectionProbe, environment)
        .FIELD_OF(ReflectionProbe, intensity);
    RegisterPostProcessTypes(r);
    RegisterTrailTypes(r);
    RegisterRoadTypes(r);
    RegisterWaterTypes(r);
}

}  // namespace dustrun
