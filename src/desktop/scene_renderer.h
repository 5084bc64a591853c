#pragma once
// Draws a scene's RenderWorld through its active camera: the sky with its sun, the terrain in
// level-of-detail chunks with its trees and detail objects, roads, every visible MeshRenderer,
// water, skid marks and particles, lit by the sun with a shadow map and fogged; then the
// post-processing volume's passes. The quality level, the resolution scale and the terrain's
// drawing settings are read every frame.
#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/gl_shader.h"
#include "desktop/gl_targets.h"
#include "desktop/gpu_mesh.h"
#include "desktop/object_batches.h"
#include "desktop/primitive_geometry.h"
#include "desktop/terrain_decoration.h"
#include "desktop/terrain_lod.h"
#include "platform/core/math.h"

namespace dustrun {

class Scene;
struct SceneProgram;
class Terrain;
class RoadRibbon;
struct GraphicsSettings;
struct PostProcessProfile;

// The passes of a frame, in the order they are drawn, for timing them one by one.
enum class RenderPass {
    Shadows,
    Terrain,
    Roads,
    Objects,
    Decoration,
    Sky,
    Water,
    Trails,
    Particles,
    Post,
    Count
};
const char* RenderPassName(RenderPass pass);

// The lit programs, each built per shadow filter when first drawn with.
enum class LitProgram {
    Object,
    ShinyObject,
    Instanced,
    Terrain,
    SimpleTerrain,
    Ribbon,
    Water,
    Sky,
    Particle,
    Count
};

// Where the last frame's time went, for benchmarks and the frame-time overlay.
struct RenderStats {
    double cullSeconds = 0.0;    // choosing what to draw: culling, LOD, scatter, instance lists
    double submitSeconds = 0.0;  // issuing GL calls (the driver may still be drawing after)
    int drawCalls = 0;
    int terrainTriangles = 0, objectTriangles = 0, decorationTriangles = 0, shadowTriangles = 0;
    int meshes = 0;                         // MeshRenderers drawn
    int trees = 0;                          // trees drawn
    int details = 0;                        // detail objects drawn
    int particles = 0;                      // particles drawn
    int renderWidth = 0, renderHeight = 0;  // the scene's image, before scaling to the window
    // With pass timing on: s from the end of one pass to the end of the next, each finished
    // before the next starts (so they no longer overlap and the frame as a whole is slower).
    std::array<double, static_cast<int>(RenderPass::Count)> passSeconds{};
};

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    // Needs a current GL context; false with the reason when a shader does not build.
    bool Init(GlslDialect dialect, std::string& error);
    // Draws into the window's framebuffer of width x height pixels. A null scene clears only.
    void Draw(Scene* scene, int width, int height, const GraphicsSettings& graphics);
    const RenderStats& stats() const { return stats_; }
    // Builds every program with every shadow filter (after Init): false with the reason when
    // one does not build. The game builds them as it needs them.
    bool BuildEveryProgram(std::string& error);
    // Finishes every pass before the next to time it (benchmarks; it slows the frame).
    void SetPassTiming(bool on) { passTiming_ = on; }

  private:
    struct Programs;
    struct TerrainCache;
    struct FrameState;

    SceneProgram* Lit(LitProgram kind, const FrameState& f);  // null when it does not build
    void Cull(Scene& scene, FrameState& f);
    void DrawShadows(FrameState& f);
    void DrawSky(FrameState& f);
    void DrawTerrain(FrameState& f);
    void DrawRoads(FrameState& f);
    void UploadObjects(const FrameState& f);
    void DrawBatches(std::vector<ObjectBatch>::const_iterator from,
                     std::vector<ObjectBatch>::const_iterator to, bool winding, int& triangles);
    void FlushSoftware();
    void EnsureGround();  // the ground's texture layers, made when first drawn with
    void EndPass(RenderPass pass);
    void DrawObjects(FrameState& f);
    void DrawDecoration(FrameState& f);
    void UploadTrees(TerrainCache& tc);
    void DrawWater(FrameState& f);
    void DrawTrails(FrameState& f);
    void DrawParticles(FrameState& f);
    void PostProcess(FrameState& f, const PostProcessProfile* profile, float bloomScale, int width,
                     int height);
    void SetFrameUniforms(GLuint program, const FrameState& f);
    void ApplyFiltering(const GraphicsSettings& graphics);
    void Forget();  // drops what belonged to the previous scene

    std::unique_ptr<Programs> programs_;
    std::unique_ptr<FrameState> frame_;  // reused every frame, so lists keep their capacity
    std::vector<std::array<GpuMesh, kPrimitiveDetailLevels>> primitives_;  // by PrimitiveMesh
    GLuint objectBuffer_ = 0;  // this frame's ObjectInstances
    GpuMesh treeParts_[4];     // pine crown, pine trunk, broadleaf crown, broadleaf trunk
    GpuMesh tuft_, farTuft_, stone_, farStone_, waterGrid_;
    GLuint instanceBuffers_[4] = {};  // pines, broadleaves, tufts, stones
    GLuint ribbonArray_ = 0, ribbonBuffer_ = 0;
    GLuint particleArray_ = 0, particleBuffer_ = 0;
    GLuint emptyArray_ = 0;  // full-screen passes make their vertices from the vertex id
    GLuint groundTexture_ = 0;
    std::vector<std::future<std::vector<std::uint8_t>>> groundLayers_;  // being made
    ShadowTarget shadow_;
    // What the shadow map holds, so a level may keep it for a frame or more.
    struct KeptShadow {
        bool valid = false;
        int age = 0;   // frames since it was drawn
        int size = 0;  // texels per side
        Vec3 centre{0.0f}, sun{0.0f};
        Mat4 lightViewProjection{1.0f}, shadowMatrix{1.0f};
    } keptShadow_;
    ColorTarget sceneTarget_, bloomA_, bloomB_;
    std::uint64_t filteringVersion_ = ~0ull;
    bool software_ = false;  // llvmpipe or softpipe
    bool passTiming_ = false;
    long framesDrawn_ = 0;
    std::chrono::steady_clock::time_point passStart_;

    const Scene* scene_ = nullptr;  // the scene the caches below belong to
    std::unique_ptr<TerrainCache> terrain_;
    std::unordered_map<const RoadRibbon*, std::pair<int, int>> roadRanges_;  // first, count
    std::vector<float> roadVertices_;
    GLuint roadArray_ = 0, roadBuffer_ = 0;
    bool roadsBuilt_ = false;
    std::vector<float> scratch_;  // per-frame vertex data, reused
    RenderStats stats_;
};

}  // namespace dustrun
