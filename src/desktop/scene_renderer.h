#pragma once
// Draws a scene's RenderWorld through its active camera: the sky with its sun, the terrain in
// level-of-detail chunks with its trees and detail objects, roads, every visible MeshRenderer,
// water, skid marks and particles, lit by the sun with a shadow map and fogged; then the
// post-processing volume's passes. The quality level, the resolution scale and the terrain's
// drawing settings are read every frame. Each of those is a pass of its own (desktop/passes/);
// this class culls, runs the passes in order and times them.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "desktop/gl_shader.h"
#include "desktop/passes/render_stats.h"

namespace dustrun {

class Scene;
class ScenePass;
struct FrameState;
struct GraphicsSettings;
struct RenderContext;

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    // Needs a current GL context; false with the reason when a shader does not build.
    bool Init(GlslDialect dialect, std::string& error);
    // Draws into the window's framebuffer of width x height pixels. A null scene clears only.
    void Draw(Scene* scene, int width, int height, const GraphicsSettings& graphics);
    const RenderStats& stats() const;
    // Builds every program with every shadow filter (after Init): false with the reason when
    // one does not build. The game builds them as it needs them.
    bool BuildEveryProgram(std::string& error);
    // Finishes every pass before the next to time it (benchmarks; it slows the frame).
    void SetPassTiming(bool on) { passTiming_ = on; }

  private:
    void Run(ScenePass& pass);
    void BindSceneImage(int width, int height);
    void Forget();  // drops what belonged to the previous scene

    std::unique_ptr<RenderContext> context_;
    std::unique_ptr<FrameState> frame_;   // reused every frame, so lists keep their capacity
    std::unique_ptr<ScenePass> shadows_;  // into the shadow map, before the scene's image
    std::vector<std::unique_ptr<ScenePass>> scenePasses_;  // into the scene's image, in order
    std::unique_ptr<ScenePass> post_;                      // the image to the window
    const Scene* scene_ = nullptr;                         // the scene the caches belong to
    bool passTiming_ = false;
    std::chrono::steady_clock::time_point passStart_;
};

}  // namespace dustrun
