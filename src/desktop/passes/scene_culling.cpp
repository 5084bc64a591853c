#include "desktop/passes/scene_culling.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "desktop/passes/render_context.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_levels.h"
#include "platform/render/reflection_probe.h"
#include "platform/render/render_world.h"
#include "platform/render/terrain.h"

namespace dustrun {
namespace {

// A probe owned by an object tree (a car) lights that tree: found by its topmost parent.
const SceneObject* RootOf(const SceneObject& o) {
    const Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return &t->object();
}

void SetViewAndLight(FrameState& f) {
    RenderWorld& world = *f.world;
    const Transform& ct = f.camera->transform();
    f.view = f.camera->ViewMatrix();
    f.projection =
        f.camera->ProjectionMatrix(static_cast<float>(f.width) / static_cast<float>(f.height));
    f.viewProjection = f.projection * f.view;
    f.frustum = Frustum(f.viewProjection);
    f.eye = ct.position();
    f.right = ct.right();
    f.up = ct.up();
    f.forward = ct.forward();

    f.sunColor = Vec3(0.0f);
    if (!world.lights().empty()) {
        const Light* sun = world.lights().front();
        f.sunDirection = sun->direction();
        f.sunColor = sun->color * sun->intensity;
    }

    // Reflection probes: the environment's, and those owned by an object tree (cars).
    f.environmentReflection = 0.0f;
    f.probeRoots.clear();
    for (const ReflectionProbe* p : world.probes()) {
        if (p->environment)
            f.environmentReflection = std::max(f.environmentReflection, p->intensity);
        else
            f.probeRoots[RootOf(p->object())] = p->intensity;
    }
}

struct ShadowReach {
    Vec3 centre{0.0f};    // world, m
    float radius = 0.0f;  // m
};

// The shadow map covers a square around a point ahead of the camera, snapped to whole texels
// so it does not shimmer as the camera moves.
ShadowReach PlaceShadow(RenderContext& c, FrameState& f) {
    const QualityLevel& q = *f.quality;
    // A software rasteriser clears and fills at most 1024 x 1024 texels.
    f.shadowMapSize = c.software ? std::min(q.shadowMapSize, 1024) : q.shadowMapSize;
    f.shadows = f.shadowMapSize > 0 && glm::length(f.sunColor) > 0.0f;
    // Software rasterisers stop at four taps (2 x 2): each one costs every lit pixel four texel
    // reads, and four blended taps still give a soft edge.
    int taps = c.software ? std::min(q.shadowFilterTaps, 4) : q.shadowFilterTaps;
    f.shadowSide = taps >= 16 ? 4 : taps >= 9 ? 3 : taps >= 4 ? 2 : 1;
    ShadowReach reach{f.eye + f.forward * (q.shadowDistance * 0.45f), q.shadowDistance * 0.6f};
    if (!f.shadows) {
        f.drawShadows = false;
        c.keptShadow.valid = false;
        return reach;
    }
    Vec3 l = glm::normalize(f.sunDirection);
    Vec3 upHint = std::fabs(l.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    float depth = reach.radius + 120.0f;
    Mat4 lightView = glm::lookAtRH(Vec3(0.0f) - l * depth, Vec3(0.0f), upHint);
    Vec3 centre = Vec3(lightView * glm::vec4(reach.centre, 1.0f));
    float texel = 2.0f * reach.radius / static_cast<float>(f.shadowMapSize);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    Mat4 lightProjection =
        glm::orthoRH_NO(centre.x - reach.radius, centre.x + reach.radius, centre.y - reach.radius,
                        centre.y + reach.radius, -centre.z - depth, -centre.z + depth);
    f.lightViewProjection = lightProjection * lightView;
    Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    f.shadowMatrix = bias * f.lightViewProjection;
    f.shadowTexel = 1.0f / static_cast<float>(f.shadowMapSize);
    f.shadowTexelWorld = texel;
    f.shadowDepthPerMetre = 0.5f / depth;
    // A software rasteriser may keep the map for a few frames: it stays right for still things
    // while the camera moves little, and moving casters lag by at most those frames.
    KeptShadow& k = c.keptShadow;
    int interval = c.software ? std::max(q.softwareShadowInterval, 1) : 1;
    f.drawShadows = !k.valid || ++k.age >= interval || k.size != f.shadowMapSize ||
                    glm::distance(k.centre, reach.centre) > 0.1f * reach.radius ||
                    glm::distance(k.sun, l) > 1e-3f;
    if (f.drawShadows) {
        k = {true, 0, f.shadowMapSize, reach.centre, l, f.lightViewProjection, f.shadowMatrix};
    } else {
        f.lightViewProjection = k.lightViewProjection;
        f.shadowMatrix = k.shadowMatrix;
    }
    return reach;
}

void CullMeshes(RenderContext& c, FrameState& f, const ShadowReach& shadow) {
    f.items.clear();
    f.casters.clear();
    f.seeThrough.clear();
    const float pixelsPerRadian =
        static_cast<float>(f.height) /
        (2.0f * std::tan(glm::radians(std::max(f.camera->fieldOfView, 1.0f)) * 0.5f));
    const float detailPixels = pixelsPerRadian * f.quality->objectDetailScale;
    for (const MeshRenderer* r : f.world->renderers()) {
        if (!r->visible) continue;
        const Transform& t = r->transform();
        Mat4 model = t.LocalToWorld();
        Vec3 centre(model[3]);
        Vec3 s = t.lossyScale();
        float radius = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        float reflection = 0.0f;
        if (r->smoothness > 0.0f) {
            auto own = f.probeRoots.find(RootOf(r->object()));
            reflection = own != f.probeRoots.end() ? own->second : f.environmentReflection;
        }
        float distance = glm::distance(centre, f.eye);
        // Under a pixel across on screen: not worth its triangles.
        bool speck = radius / std::max(distance, 0.01f) * pixelsPerRadian < 0.5f;
        const bool seeThrough = r->alpha < 1.0f;
        if (seeThrough && r->alpha <= 0.0f) continue;
        if (!speck && f.frustum.SphereVisible(centre, radius))
            (seeThrough ? f.seeThrough : f.items)
                .push_back({r, model, reflection, distance,
                            PrimitiveDetail(r->mesh, radius, distance, detailPixels)});
        if (seeThrough) continue;
        // The shadow map's texels are coarser than the screen's pixels: casters a level coarser.
        if (f.drawShadows && r->castShadows &&
            glm::distance(centre, shadow.centre) < shadow.radius + radius)
            f.casters.push_back({r, model, 0.0f, distance,
                                 PrimitiveDetail(r->mesh, radius, distance, detailPixels * 0.4f)});
    }
    c.stats.meshes = static_cast<int>(f.items.size());
    f.instances.clear();
    f.itemBatches.clear();
    f.casterBatches.clear();
    f.seeThroughBatches.clear();
    BuildObjectBatches(f.items, f.instances, f.itemBatches);
    BuildObjectBatches(f.casters, f.instances, f.casterBatches);
    BuildObjectBatches(f.seeThrough, f.instances, f.seeThroughBatches);
}

// Chunks in view at the level their distance allows, nearest first.
void CullChunks(TerrainCache& tc, const FrameState& f) {
    const Terrain& terrain = *tc.terrain;
    Mat4 terrainModel = terrain.transform().LocalToWorld();
    float pixelError = std::max(terrain.heightmapPixelError, 0.1f) * f.quality->terrainErrorScale *
                       (static_cast<float>(f.height) / 720.0f);  // in 720p pixels
    tc.visible.clear();
    for (int i = 0; i < static_cast<int>(tc.chunks.size()); ++i) {
        const TerrainChunk& chunk = tc.chunks[static_cast<std::size_t>(i)];
        Vec3 lo(terrainModel * glm::vec4(chunk.boundsMin, 1.0f));
        Vec3 hi(terrainModel * glm::vec4(chunk.boundsMax, 1.0f));
        Vec3 mn = glm::min(lo, hi), mx = glm::max(lo, hi);
        if (!f.frustum.BoxVisible(mn - Vec3(0, 2, 0), mx)) continue;
        float distance = glm::distance(glm::clamp(f.eye, mn, mx), f.eye);
        int level = SelectTerrainLod(chunk.lodErrors, distance, static_cast<float>(f.height),
                                     f.camera->fieldOfView, pixelError);
        tc.visible.push_back({i, level, distance});
    }
    // Nearest first, so the depth test spares the shading of hills hidden behind others.
    std::sort(tc.visible.begin(), tc.visible.end(),
              [](const auto& a, const auto& b) { return a.distance < b.distance; });
}

// Trees within their distance, and the detail objects scattered round the camera; both lists
// are remade only when the camera has moved a little or the quality level changed.
void PlaceDecoration(TerrainCache& tc, FrameState& f) {
    const Terrain& terrain = *tc.terrain;
    const QualityLevel& q = *f.quality;
    f.treeDistance = std::max(terrain.treeDistance, 0.0f) * q.treeDistanceScale;
    if (glm::distance(tc.treeCamera, f.eye) > 2.0f || tc.treeDistance != f.treeDistance) {
        tc.treeCamera = f.eye;
        tc.treeDistance = f.treeDistance;
        CullTrees(tc.trees, f.eye, f.treeDistance, tc.treeLists);
        tc.uploadTrees = true;
    }
    f.detailDistance =
        terrain.detailObjectDistance * std::min(1.0f, 0.6f + 0.4f * q.detailDensityScale);
    float perSquareMetre =
        std::max(terrain.detailObjectDensity, 0.0f) * 10.0f * q.detailDensityScale;
    float key = perSquareMetre * 1000.0f + f.detailDistance;
    if (!(glm::distance(tc.detailCamera, f.eye) > 4.0f || tc.detailKey != key)) return;
    tc.detailCamera = f.eye;
    tc.detailKey = key;
    ScatterDetail(terrain, tc.mask, f.eye, perSquareMetre, f.detailDistance, tc.tufts, tc.stones);
    // Most of them lie in the outer part of the distance, where they are a few pixels tall:
    // beyond 40% of it they get the coarse meshes.
    float nearSquared = 0.16f * f.detailDistance * f.detailDistance;
    auto near = [&](const DecorationInstance& d) {
        float dx = d.place.x - f.eye.x, dz = d.place.z - f.eye.z;
        return dx * dx + dz * dz < nearSquared;
    };
    tc.nearTufts =
        static_cast<int>(std::partition(tc.tufts.begin(), tc.tufts.end(), near) - tc.tufts.begin());
    tc.nearStones = static_cast<int>(std::partition(tc.stones.begin(), tc.stones.end(), near) -
                                     tc.stones.begin());
    tc.uploadDetail = true;
}

void CullTerrain(RenderContext& c, FrameState& f) {
    RenderWorld& world = *f.world;
    Terrain* terrain = world.terrains().empty() ? nullptr : world.terrains().front();
    if (!terrain) {
        c.terrain.reset();
        return;
    }
    if (!c.terrain || c.terrain->terrain != terrain) {
        c.terrain = std::make_unique<TerrainCache>();
        c.terrain->terrain = terrain;
    }
    TerrainCache& tc = *c.terrain;
    if (tc.version != terrain->version()) {
        tc.version = terrain->version();
        ++c.stats.firstUses;
        tc.chunks = BuildTerrainChunks(*terrain, kTerrainChunkCells, kTerrainLodLevels);
        tc.meshes.clear();
        tc.meshes.resize(tc.chunks.size());
        tc.decorationVersion = ~0ull;
    }
    // Trees and tufts keep off the roads: scattered again when the roads change.
    if (tc.decorationVersion != terrain->decorationVersion() ||
        (!c.roadsBuilt && !world.roads().empty()) || tc.maskPieces != world.roadPieces().size()) {
        tc.decorationVersion = terrain->decorationVersion();
        ++c.stats.firstUses;
        tc.maskPieces = world.roadPieces().size();
        tc.mask = BuildDecorationMask(world);
        tc.trees = ScatterTrees(*terrain, tc.mask);
        tc.treeDistance = -1.0f;
        tc.detailKey = -1.0f;
    }
    CullChunks(tc, f);
    PlaceDecoration(tc, f);
    c.stats.trees = static_cast<int>(tc.treeLists[0].size() + tc.treeLists[1].size());
    c.stats.details = static_cast<int>(tc.tufts.size() + tc.stones.size());
}

}  // namespace

void CullScene(RenderContext& c, FrameState& f) {
    SetViewAndLight(f);
    ShadowReach shadow = PlaceShadow(c, f);
    CullMeshes(c, f, shadow);
    CullTerrain(c, f);
}

}  // namespace dustrun
