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
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("visible", &MeshRenderer::visible)
        .Field("smoothness", &MeshRenderer::smoothness)
        .Field("emission", &MeshRenderer::emission)
        .Field("castShadows", &MeshRenderer::castShadows);
    r.AddComponentType<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth);
    r.AddComponentType<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
    r.AddComponentType<RenderSettings>("RenderSettings")
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("ambientColor", &RenderSettings::ambientColor)
        .Field("skyColor", &RenderSettings::skyColor)
        .Field("horizonColor", &RenderSettings::horizonColor)
        .Field("sunSize", &RenderSettings::sunSize);
    r.AddRecord<TerrainPatch>("TerrainPatch")
        .Field("x", &TerrainPatch::x, {-1e5, 1e5})                  // m
        .Field("z", &TerrainPatch::z, {-1e5, 1e5})                  // m
        .Field("sizeX", &TerrainPatch::sizeX, {-1e5, 1e5})          // m
        .Field("sizeZ", &TerrainPatch::sizeZ, {-1e5, 1e5})          // m
        .Field("angle", &TerrainPatch::angle, {-3600, 3600})        // degrees
        .Field("height", &TerrainPatch::height, {-1e4, 1e4})        // m
        .Field("endHeight", &TerrainPatch::endHeight, {-1e4, 1e4})  // m
        .Field("blend", &TerrainPatch::blend, {0, 1e5});            // m
    r.AddComponentType<Terrain>("Terrain")
        .Field("color", &Terrain::color)
        .Field("sizeX", &Terrain::sizeX, {1, 1e5})             // m
        .Field("sizeZ", &Terrain::sizeZ, {1, 1e5})             // m
        .Field("maxHeight", &Terrain::maxHeight, {-1e4, 1e4})  // m
        .Field("resolution", &Terrain::resolution, {2, 1025})  // samples per side
        .Field("noiseScale", &Terrain::noiseScale, {0, 100})   // per m
        .Field("octaves", &Terrain::octaves, {0, 12})          // beyond 12 a float adds nothing
        .Field("persistence", &Terrain::persistence, {0, 10})  // factor
        .Field("noiseOffsetX", &Terrain::noiseOffsetX, {-1e6, 1e6})  // m
        .Field("noiseOffsetZ", &Terrain::noiseOffsetZ, {-1e6, 1e6})  // m
        .Field("patches", &Terrain::patches,
               {.maxCount = 256})  // each costs a pass over every sample
        .Field("heightData", &Terrain::heightData,
               {-1e4, 1e4, 1025 * 1025})  // m; the largest resolution squared
        .Field("detailObjectDensity", &Terrain::detailObjectDensity)
        .Field("detailObjectDistance", &Terrain::detailObjectDistance)
        .Field("treeDistance", &Terrain::treeDistance)
        .Field("treeDensity", &Terrain::treeDensity)
        .Field("treeMinHeight", &Terrain::treeMinHeight)
        .Field("heightmapPixelError", &Terrain::heightmapPixelError)
        .Field("decorationSeed", &Terrain::decorationSeed)
        .Field("shoreHeight", &Terrain::shoreHeight)
        .Method("Regenerate", &Terrain::Regenerate)
        .Method("Flush", &Terrain::Flush);
    r.AddComponentType<ReflectionProbe>("ReflectionProbe")
        .Field("environment", &ReflectionProbe::environment)
        .Field("intensity", &ReflectionProbe::intensity);
    RegisterPostProcessTypes(r);
    RegisterTrailTypes(r);
    RegisterRoadTypes(r);
    RegisterWaterTypes(r);
}

}  // namespace dustrun
