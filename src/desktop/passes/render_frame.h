#pragma once
// What the culling step decides for one frame and the passes draw from, and what is kept of a
// scene's terrain between frames.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "desktop/frustum.h"
#include "desktop/gpu_mesh.h"
#include "desktop/object_batches.h"
#include "desktop/terrain_decoration.h"
#include "desktop/terrain_lod.h"
#include "platform/core/math.h"

namespace dustrun {

class Camera;
class Scene;
class SceneObject;
class Terrain;
class RenderWorld;
class RenderSettings;
struct QualityLevel;
struct PostProcessProfile;

constexpr int kTerrainChunkCells = 32;
constexpr int kTerrainLodLevels = 5;

// A scene's terrain as drawn: chunk meshes built when first needed, the chunks in view this
// frame, and the trees and detail objects around the camera.
struct TerrainCache {
    const Terrain* terrain = nullptr;
    std::uint64_t version = ~0ull;
    std::uint64_t decorationVersion = ~0ull;
    std::vector<TerrainChunk> chunks;
    std::vector<std::array<GpuMesh, kTerrainLodLevels>> meshes;  // built when first needed
    struct VisibleChunk {
        int chunk, level;
        float distance;  // m from the camera to the chunk's bounds
    };
    std::vector<VisibleChunk> visible;  // nearest first
    DecorationMask mask;
    std::size_t maskPieces = 0;  // road pieces the mask was built with
    std::vector<TreeInstance> trees;
    std::vector<DecorationInstance> treeLists[static_cast<int>(TreeKind::Count)];
    std::vector<DecorationInstance> tufts, stones;  // near ones first
    int nearTufts = 0, nearStones = 0;
    Vec3 treeCamera{1e9f};
    float treeDistance = -1.0f;
    Vec3 detailCamera{1e9f};
    float detailKey = -1.0f;
    bool uploadTrees = false, uploadDetail = false;
};

// What the shadow map holds, so a level may keep it for a frame or more.
struct KeptShadow {
    bool valid = false;
    int age = 0;   // frames since it was drawn
    int size = 0;  // texels per side
    Vec3 centre{0.0f}, sun{0.0f};
    Mat4 lightViewProjection{1.0f}, shadowMatrix{1.0f};
};

// Reused every frame, so its lists keep their capacity.
struct FrameState {
    Scene* scene = nullptr;
    RenderWorld* world = nullptr;
    const RenderSettings* settings = nullptr;
    const QualityLevel* quality = nullptr;
    Camera* camera = nullptr;
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Frustum frustum;
    Vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    int width = 0, height = 0;                    // the scene's image
    int windowWidth = 0, windowHeight = 0;        // where post-processing puts it
    const PostProcessProfile* profile = nullptr;  // null: no grading, no bloom
    bool offscreen = false;  // drawn into the scene target, then post-processed to the window
    Vec3 sunDirection{0.3f, -0.8f, 0.4f}, sunColor{0.0f};
    bool shadows = false;
    bool drawShadows = false;  // else the shadow map is kept from an earlier frame
    int shadowMapSize = 0;     // texels per side, as drawn here
    int shadowSide = 1;        // shadow filter taps along a side
    Mat4 lightViewProjection{1.0f}, shadowMatrix{1.0f};
    float shadowTexel = 0.0f;          // one shadow-map texel in texture coordinates
    float shadowTexelWorld = 0.0f;     // m: one texel's side in the world
    float shadowDepthPerMetre = 0.0f;  // shadow-map depth (0..1) along the sunlight per m
    float environmentReflection = 0.0f;
    float time = 0.0f;
    float treeDistance = 0.0f;
    float detailDistance = 0.0f;
    std::vector<ObjectDraw> items;          // visible meshes
    std::vector<ObjectDraw> casters;        // meshes in the shadow's reach
    std::vector<ObjectDraw> seeThrough;     // visible meshes with an alpha below 1
    std::vector<ObjectInstance> instances;  // the items', the casters', then the see-through
    std::vector<ObjectBatch> itemBatches, casterBatches, seeThroughBatches;
    std::unordered_map<const SceneObject*, float> probeRoots;
};

}  // namespace dustrun
