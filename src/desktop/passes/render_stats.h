#pragma once
// What a frame's passes report: the passes in drawing order, and where the frame's time went.
#include <array>

namespace dustrun {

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
    SeeThrough,
    Post,
    Count
};
const char* RenderPassName(RenderPass pass);

// Where the last frame's time went, for benchmarks and the frame-time overlay.
struct RenderStats {
    double cullSeconds = 0.0;    // choosing what to draw: culling, LOD, scatter, instance lists
    double submitSeconds = 0.0;  // issuing GL calls (the driver may still be drawing after)
    int drawCalls = 0;
    // Things made on first use this frame (a program, the ground's layers, a terrain's chunks
    // or scatter, the roads, the driver's code of the first copy and blit to the window): what
    // makes a scene's first frames slow where it is not built during its loading.
    int firstUses = 0;
    int terrainTriangles = 0, objectTriangles = 0, decorationTriangles = 0, shadowTriangles = 0;
    int meshes = 0;                         // MeshRenderers drawn
    int trees = 0;                          // trees drawn
    int details = 0;                        // detail objects drawn
    int particles = 0;                      // particles drawn
    int renderWidth = 0, renderHeight = 0;  // the scene's image, before scaling to the window
    // s from the end of one pass to the end of the next. With pass timing on each is finished
    // before the next starts (so they no longer overlap and the frame as a whole is slower);
    // without, it is the time the pass took to hand its work to the driver.
    std::array<double, static_cast<int>(RenderPass::Count)> passSeconds{};
};

}  // namespace dustrun
