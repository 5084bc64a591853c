/*
 * Draws one frame of a scene into the window. Draw resets the statistics, resolves the world,
 * camera and quality level into the frame state, culls, and then hands each pass in turn to Run.
 * The shadow pass goes first, the scene passes follow into one image, and the post pass comes
 * last. Passes don't call each other here: they share the render context, which lasts between
 * frames, and the frame state, which Draw refills. Init has to succeed before the first Draw, and
 * a change of scene drops the cached data first.
 */
#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "desktop/passes/decoration_pass.h"
#include "desktop/passes/object_pass.h"
#include "desktop/passes/particle_pass.h"
#include "desktop/passes/post_pass.h"
#include "desktop/passes/render_context.h"
#include "desktop/passes/road_pass.h"
#include "desktop/passes/scene_culling.h"
#include "desktop/passes/shadow_pass.h"
#include "desktop/passes/sky_pass.h"
#include "desktop/passes/terrain_pass.h"
#include "desktop/passes/water_pass.h"
#include "platform/core/scene.h"
#include "platform/render/graphics_settings.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_world.h"

namespace dustrun {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

// Indexed by the enum's numeric value, so the names must stay in the order of RenderPass, and a
// value past the last name must not be passed in.
const char* RenderPassName(RenderPass pass) {
    static const char* const kNames[] = {"shadows",    "terrain",     "roads", "objects",
                                         "decoration", "sky",         "water", "trails",
                                         "particles",  "see-through", "post"};
    return kNames[static_cast<int>(pass)];
}

SceneRenderer::SceneRenderer()
    : context_(std::make_unique<RenderContext>()),
      frame_(std::make_unique<FrameState>()),
      shadows_(std::make_unique<ShadowPass>()),
      post_(std::make_unique<PostPass>()) {
    // Opaque things first, nearest first where it is cheap to sort, then the sky into what is
    // left (a full-screen pass that the depth test confines to the open sky), then the blended.
    scenePasses_.push_back(std::make_unique<TerrainPass>());
    scenePasses_.push_back(std::make_unique<RoadPass>());
    scenePasses_.push_back(std::make_unique<ObjectPass>());
    scenePasses_.push_back(std::make_unique<DecorationPass>());
    scenePasses_.push_back(std::make_unique<SkyPass>());
    scenePasses_.push_back(std::make_unique<WaterPass>());
    scenePasses_.push_back(std::make_unique<TrailPass>());
    scenePasses_.push_back(std::make_unique<ParticlePass>());
    scenePasses_.push_back(std::make_unique<SeeThroughPass>());
}

// The passes own GL objects: they go before the context they were made with.
SceneRenderer::~SceneRenderer() {
    // The destructor is defined in this file because unique_ptr needs the complete pass types to
    // delete them, and the header only declares them.
    scenePasses_.clear();
    shadows_.reset();
    post_.reset();
}

// The reference stays good for the renderer's lifetime, but every Draw starts the numbers afresh;
// after a Draw that only cleared, the timings are those of a new RenderStats.
const RenderStats& SceneRenderer::stats() const { return context_->stats; }

bool SceneRenderer::Init(GlslDialect dialect, std::string& error) {
    RenderContext& c = *context_;
    // Set before any pass is initialised, since the passes build their shaders in this dialect.
    c.programs.SetDialect(dialect);
    // The lit programs are built when first drawn with; the passes build their own now.
    if (!shadows_->Init(c, error) || !post_->Init(c, error)) return false;
    c.objects.Init();
    for (auto& pass : scenePasses_)
        if (!pass->Init(c, error)) return false;
    // Made once even if Init runs again. A core profile needs some vertex array bound for any
    // draw, including one whose shader makes its own vertices.
    if (!c.emptyArray) glGenVertexArrays(1, &c.emptyArray);
    c.ground.StartMaking();
    // glGetString may return null, hence the test before the search. The two names are Mesa's
    // software rasterisers; finding either lets Draw lower the resolution.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    c.software =
        renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    return true;
}

bool SceneRenderer::BuildEveryProgram(std::string& error) {
    return context_->programs.BuildEvery(error);
}

void SceneRenderer::Forget() {
    RenderContext& c = *context_;
    c.terrain.reset();
    c.keptShadow.valid = false;
    c.roadsBuilt = false;
    for (auto& pass : scenePasses_) pass->Forget();
}

void SceneRenderer::Run(ScenePass& pass) {
    RenderContext& c = *context_;
    // A pass that isn't wanted still goes through the flush and the timing below, so the clock
    // moves on for the next one.
    if (pass.Wanted(c, *frame_)) pass.Draw(c, *frame_);
    if (pass.FlushAfter()) c.FlushSoftware();
    // Without pass timing this is the time the pass took to hand its work over.
    if (passTiming_) glFinish();
    auto now = Clock::now();
    // The time runs from the end of the previous pass, so work done between two passes is charged
    // to the later one: binding and clearing the scene image counts toward the first scene pass.
    c.stats.passSeconds[static_cast<std::size_t>(pass.kind())] += Seconds(passStart_, now);
    passStart_ = now;
}

// The scene's own image when it is post-processed or drawn at another size, else the window.
void SceneRenderer::BindSceneImage(int width, int height) {
    FrameState& f = *frame_;
    RenderContext& c = *context_;
    if (f.offscreen && c.sceneTarget.Ensure(f.width, f.height, true)) {
        c.sceneTarget.Bind();
        return;
    }
    // Reached when no separate image is needed or it could not be made. The frame state is
    // corrected to the window's size, so the passes that follow agree with what is bound.
    f.offscreen = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    f.width = width;
    f.height = height;
}

void SceneRenderer::Draw(Scene* scene, int width, int height, const GraphicsSettings& graphics) {
    RenderContext& c = *context_;
    c.stats = RenderStats{};
    ++c.framesDrawn;
    const int programsBefore = c.programs.built();
    RenderWorld* world = scene ? scene->FindSystem<RenderWorld>() : nullptr;
    RenderSettings defaults;
    const RenderSettings& settings = world ? world->settings() : defaults;
    // Checked before the early return below, so a null scene also drops the previous one's caches.
    if (scene != scene_) {
        Forget();
        scene_ = scene;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(settings.skyColor.x, settings.skyColor.y, settings.skyColor.z, 1.0f);
    // glClear leaves depth untouched while depth writes are masked off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    Camera* camera = world ? world->activeCamera() : nullptr;
    // A null scene or a scene with no RenderWorld ends here too, since both leave the camera null;
    // below this, scene and world are set and settings never refers to the local defaults.
    if (!camera || width <= 0 || height <= 0) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    FrameState& f = *frame_;
    f.scene = scene;
    f.world = world;
    f.settings = &settings;
    f.quality = &graphics.quality.current();
    f.camera = camera;
    RenderSize size = graphics.display.RenderTargetSize({width, height});
    // A software rasteriser's time goes by the pixel: the levels that say so draw fewer there.
    float softwareScale = std::clamp(f.quality->softwareRenderScale, 0.1f, 1.0f);
    if (c.software && softwareScale < 1.0f) {
        auto scaled = [&](int n) {
            return std::max(1,
                            static_cast<int>(std::lround(static_cast<float>(n) * softwareScale)));
        };
        // Only ever lowers the size. With a 1920 x 1080 window and a scale of 0.5, the limit is
        // 960 x 540; a target already at 800 x 450 stays as it is.
        size.width = std::min(size.width, scaled(width));
        size.height = std::min(size.height, scaled(height));
    }
    f.width = size.width;
    f.height = size.height;
    f.windowWidth = width;
    f.windowHeight = height;
    c.stats.renderWidth = f.width;
    c.stats.renderHeight = f.height;
    f.time = static_cast<float>(scene->time().time);

    auto t0 = Clock::now();
    CullScene(c, f);
    auto t1 = Clock::now();
    c.stats.cullSeconds = Seconds(t0, t1);
    if ((c.terrain || !world->roads().empty() || !world->trails().empty()) && c.ground.Ensure())
        ++c.stats.firstUses;
    c.ground.ApplyFiltering(graphics, c.software);

    const PostProcessVolume* volume = world->postProcessVolume();
    f.profile = volume ? &volume->activeProfile() : nullptr;
    if (f.profile && (!f.profile->enabled || !f.quality->postProcessing)) f.profile = nullptr;
    // Any difference in size needs the separate image, even with no profile, because the result
    // must be stretched to the window.
    f.offscreen = f.profile || f.width != width || f.height != height;

    c.objects.Upload(f.instances);
    // With pass timing on, the upload is finished before the clock starts, so it isn't charged to
    // the shadows.
    if (passTiming_) glFinish();
    passStart_ = Clock::now();
    Run(*shadows_);
    BindSceneImage(width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets the sky, drawn at the far plane, pass against the cleared depth of 1; a
    // strict less would reject it.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (auto& pass : scenePasses_) Run(*pass);
    // Puts back state the scene passes may have changed, so the post pass starts from known
    // settings.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    Run(*post_);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    c.stats.submitSeconds = Seconds(t1, Clock::now());
    // Programs built on first use during this frame count as first uses, along with the ground
    // made above.
    c.stats.firstUses += c.programs.built() - programsBefore;
}

}  // namespace dustrun
