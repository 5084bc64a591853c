#include "platform/render/register_render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_processing.h"
#include "platform/render/reflection_probe.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"

namespace dustrun {

void RegisterRenderTypes(TypeRegistry& r) {
    r.AddEnum<PrimitiveMesh>("PrimitiveMesh",
                             {{"box", static_cast<int>(PrimitiveMesh::Box)},
                              {"sphere", static_cast<int>(PrimitiveMesh::Sphere)},
                              {"cylinder", static_cast<int>(PrimitiveMesh::Cylinder)},
                              {"plane", static_cast<int>(PrimitiveMesh::Plane)},
                              {"capsule", static_cast<int>(PrimitiveMesh::Capsule)}});
    r.AddComponent<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("visible", &MeshRenderer::visible);
    r.AddComponent<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth);
    r.AddComponent<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
    r.AddComponent<RenderSettings>("RenderSettings")
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("ambientColor", &RenderSettings::ambientColor)
        .Field("skyColor", &RenderSettings::skyColor);
    r.AddRecord<TerrainPatch>("TerrainPatch")
        .Field("x", &TerrainPatch::x)
        .Field("z", &TerrainPatch::z)
        .Field("sizeX", &TerrainPatch::sizeX)
        .Field("sizeZ", &TerrainPatch::sizeZ)
        .Field("angle", &TerrainPatch::angle)
        .Field("height", &TerrainPatch::height)
        .Field("endHeight", &TerrainPatch::endHeight)
        .Field("blend", &TerrainPatch::blend);
    r.AddComponent<Terrain>("Terrain")
        .Field("color", &Terrain::color)
        .Field("sizeX", &Terrain::sizeX)
        .Field("sizeZ", &Terrain::sizeZ)
        .Field("maxHeight", &Terrain::maxHeight)
        .Field("resolution", &Terrain::resolution)
        .Field("noiseScale", &Terrain::noiseScale)
        .Field("octaves", &Terrain::octaves)
        .Field("persistence", &Terrain::persistence)
        .Field("noiseOffsetX", &Terrain::noiseOffsetX)
        .Field("noiseOffsetZ", &Terrain::noiseOffsetZ)
        .Field("patches", &Terrain::patches)
        .Field("heightData", &Terrain::heightData)
        .Field("detailObjectDensity", &Terrain::detailObjectDensity)
        .Field("detailObjectDistance", &Terrain::detailObjectDistance)
        .Field("treeDistance", &Terrain::treeDistance)
        .Field("treeDensity", &Terrain::treeDensity)
        .Field("heightmapPixelError", &Terrain::heightmapPixelError)
        .Field("decorationSeed", &Terrain::decorationSeed)
        .Field("shoreHeight", &Terrain::shoreHeight)
        .Method("Regenerate", &Terrain::Regenerate)
        .Method("Flush", &Terrain::Flush);
    r.AddComponent<ReflectionProbe>("ReflectionProbe")
        .Field("environment", &ReflectionProbe::environment)
        .Field("intensity", &ReflectionProbe::intensity);
    RegisterPostProcessTypes(r);
}

}  // namespace dustrun
