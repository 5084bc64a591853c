/*
 * Describes the render components to a TypeRegistry: their fields, the ranges of some of them, a
 * few callable methods and the text names of two enums. The enums and the TerrainPatch record are
 * added ahead of MeshRenderer and Terrain. Post-processing, trail, road and water types are added
 * by their own functions, called at the end with the same registry.
 */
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
    // Each text name is paired with its enumerator's value, so reordering PrimitiveMesh keeps the
    // pairs right, while a new shape needs a line here to get a name. The text is independent of
    // the C++ spelling: "headlamps" stands for CarHeadlamps and "roundbox" for RoundBox.
    r.AddEnum<PrimitiveMesh>("PrimitiveMesh",
                             {{"box", static_cast<int>(PrimitiveMesh::Box)},
                              {"sphere", static_cast<int>(PrimitiveMesh::Sphere)},
                              {"cylinder", static_cast<int>(PrimitiveMesh::Cylinder)},
                              {"plane", static_cast<int>(PrimitiveMesh::Plane)},
                              {"capsule", static_cast<int>(PrimitiveMesh::Capsule)},
                              {"tyre", static_cast<int>(PrimitiveMesh::Tyre)},
                              {"rim", static_cast<int>(PrimitiveMesh::Rim)},
                              {"cone", static_cast<int>(PrimitiveMesh::Cone)},
                              {"roundbox", static_cast<int>(PrimitiveMesh::RoundBox)},
                              {"carbody", static_cast<int>(PrimitiveMesh::CarBody)},
                              {"carglass", static_cast<int>(PrimitiveMesh::CarGlass)},
                              {"headlamps", static_cast<int>(PrimitiveMesh::CarHeadlamps)},
                              {"taillamps", static_cast<int>(PrimitiveMesh::CarTaillamps)},
                              {"carstripe", static_cast<int>(PrimitiveMesh::CarStripe)}});
    // As with the meshes, a new body style has no text name until it is listed here.
    r.AddEnum<CarBodyStyle>("CarBodyStyle",
                            {{"hatch", static_cast<int>(CarBodyStyle::Hatch)},
                             {"sedan", static_cast<int>(CarBodyStyle::Sedan)},
                             {"coupe", static_cast<int>(CarBodyStyle::Coupe)},
                             {"buggy", static_cast<int>(CarBodyStyle::Buggy)},
                             {"pickup", static_cast<int>(CarBodyStyle::Pickup)},
                             {"suv", static_cast<int>(CarBodyStyle::Suv)},
                             {"truck", static_cast<int>(CarBodyStyle::Truck)},
                             {"rally", static_cast<int>(CarBodyStyle::Rally)},
                             {"sport", static_cast<int>(CarBodyStyle::Sport)},
                             {"gt", static_cast<int>(CarBodyStyle::Gt)},
                             {"hyper", static_cast<int>(CarBodyStyle::Hyper)},
                             {"boxtruck", static_cast<int>(CarBodyStyle::BoxTruck)}});
    // FIELDS_OF takes several fields at once and gives them no range; a field that needs limits is
    // listed with FIELD_OF, as in TerrainPatch and Terrain below.
    r.AddComponentType<MeshRenderer>("MeshRenderer")
        .FIELDS_OF(MeshRenderer, mesh, body, color, visible, smoothness, emission, castShadows,
                   alpha);
    r.AddComponentType<Camera>("Camera").FIELDS_OF(Camera, fieldOfView, nearClip, farClip, depth);
    r.AddComponentType<Light>("Light").FIELD_OF(Light, color).FIELD_OF(Light, intensity);
    r.AddComponentType<RenderSettings>("RenderSettings")
        .FIELDS_OF(RenderSettings, fog, fogColor, fogStart, fogEnd, ambientColor, skyColor,
                   horizonColor, sunSize);
    // Positions and sizes share one span of 100 km either way, and the angle may run ten full
    // turns in each direction (3600 / 360). Only blend has a range that starts at zero.
    r.AddRecord<TerrainPatch>("TerrainPatch")
        .FIELD_OF(TerrainPatch, x, {-1e5, 1e5})          // m
        .FIELD_OF(TerrainPatch, z, {-1e5, 1e5})          // m
        .FIELD_OF(TerrainPatch, sizeX, {-1e5, 1e5})      // m
        .FIELD_OF(TerrainPatch, sizeZ, {-1e5, 1e5})      // m
        .FIELD_OF(TerrainPatch, angle, {-3600, 3600})    // degrees
        .FIELD_OF(TerrainPatch, height, {-1e4, 1e4})     // m
        .FIELD_OF(TerrainPatch, endHeight, {-1e4, 1e4})  // m
        .FIELD_OF(TerrainPatch, blend, {0, 1e5});        // m
    // The ranges bound how much work and memory a terrain can ask for. The limits on resolution
    // and heightData belong together: 1025 samples per side make 1025 * 1025 = 1050625 heights, so
    // raising the first means raising the second. With 256 patches over that grid, the passes come
    // to about 269 million sample visits. Sizes start at 1 m, so a terrain of zero width is
    // outside the range, while maxHeight may be negative.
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
        .FIELDS_OF(Terrain, detailObjectDensity, detailObjectDistance, treeDistance, treeDensity,
                   treeMinHeight, heightmapPixelError, decorationSeed, shoreHeight)
        .METHODS_OF(Terrain, Regenerate, Flush);
    r.AddComponentType<ReflectionProbe>("ReflectionProbe")
        .FIELDS_OF(ReflectionProbe, environment, intensity);
    // A type belonging to one of these four groups is registered in that group's own function, not
    // here; PostProcessVolume, for example, comes in through the first call.
    RegisterPostProcessTypes(r);
    RegisterTrailTypes(r);
    RegisterRoadTypes(r);
    RegisterWaterTypes(r);
}

}  // namespace dustrun
