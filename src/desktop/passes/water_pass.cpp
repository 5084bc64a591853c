/*
 * Draws each water surface as one shared unit grid, scaled to its size and blended over the scene,
 * with a small texture telling the shader how deep the water is at each place. Those textures come
 * from the terrain's heights and are cached per surface, so sampling is repeated only when the
 * surface's pose or the terrain object changes. Without a terrain, all surfaces share a single
 * texel of full depth.
 */
#include "desktop/passes/water_pass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "desktop/passes/render_context.h"
#include "desktop/primitive_geometry.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"
#include "platform/render/terrain.h"
#include "platform/render/water_surface.h"

namespace dustrun {
namespace {

constexpr int kDepthTexels = 64;     // per side of a surface's depth texture
constexpr float kDepthRange = 4.0f;  // m of depth the texture's 0..1 covers

// Binds the new texture to whichever unit is active. Rows are tightly packed bytes, so the unpack
// alignment drops to 1 and then returns to GL's default of 4. There are no mipmaps, so the
// minifying filter must be one that needs none; clamping keeps opposite shores from blending at
// the edges.
GLuint MakeDepthTexture(const unsigned char* texels, int size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// The scale applies first, to the unit grid: a sizeX of 40 spans -20 to 20 before the surface's
// own transform.
Mat4 ModelOf(const WaterSurface& w) {
    return w.transform().LocalToWorld() * glm::scale(Mat4(1.0f), Vec3(w.sizeX, 1.0f, w.sizeZ));
}

}  // namespace

WaterPass::~WaterPass() {
    for (const Depths& d : depths_) glDeleteTextures(1, &d.texture);
    if (deepEverywhere_) glDeleteTextures(1, &deepEverywhere_);
}

// Returns a texture this pass owns; callers must not delete it. A miss costs 4096 height samples.
GLuint WaterPass::DepthTexture(const WaterSurface& w, const FrameState& f) {
    const auto& terrains = f.world->terrains();
    const Terrain* terrain = terrains.empty() ? nullptr : terrains.front();
    if (!terrain) {
        if (!deepEverywhere_) {
            const unsigned char deep = 255;
            deepEverywhere_ = MakeDepthTexture(&deep, 1);
        }
        return deepEverywhere_;
    }
    const Mat4 model = ModelOf(w);
    for (const Depths& d : depths_)
        if (d.surface == &w && d.model == model && d.terrain == terrain) return d.texture;
    texels_.resize(static_cast<std::size_t>(kDepthTexels * kDepthTexels));
    for (int j = 0; j < kDepthTexels; ++j)
        for (int i = 0; i < kDepthTexels; ++i) {
            // Samples at texel centres, so i = 0 lies at about -0.492 and i = 63 at 0.492 of the
            // unit grid.
            const glm::vec4 local((i + 0.5f) / kDepthTexels - 0.5f, 0.0f,
                                  (j + 0.5f) / kDepthTexels - 0.5f, 1.0f);
            const Vec3 at(model * local);
            const float depth = at.y - terrain->SampleHeight(at);
            // Ground above the surface gives a negative depth and clamps to 0. The added half
            // rounds to nearest: 1 m of depth is 0.25 of the range and is stored as 64.
            texels_[static_cast<std::size_t>(j * kDepthTexels + i)] =
                static_cast<unsigned char>(255.0f * Clamp01(depth / kDepthRange) + 0.5f);
        }
    // A surface seen before with another pose is remade in place.
    for (Depths& d : depths_)
        if (d.surface == &w) {
            // Reusing the entry keeps one per surface, so a moving surface does not pile up
            // textures.
            glDeleteTextures(1, &d.texture);
            d = {&w, model, terrain, MakeDepthTexture(texels_.data(), kDepthTexels)};
            return d.texture;
        }
    depths_.push_back({&w, model, terrain, MakeDepthTexture(texels_.data(), kDepthTexels)});
    return depths_.back().texture;
}

// Builds 25 x 25 vertices for 24 x 24 cells, spanning -0.5 to 0.5 on both axes so that ModelOf can
// stretch it to any surface.
bool WaterPass::Init(RenderContext&, std::string&) {
    MeshData grid;
    const int cells = 24;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            grid.vertices.push_back(
                {{static_cast<float>(i) / cells - 0.5f, 0.0f, static_cast<float>(j) / cells - 0.5f},
                 {0, 1, 0}});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // a and b are neighbours along x, c and d the same pair one row on: cell i = 2, j = 1
            // gives 27, 28, 52, 53. Both triangles wind so that they face up.
            auto a = static_cast<std::uint32_t>(j * (cells + 1) + i), b = a + 1, c = a + cells + 1,
                 d = c + 1;
            grid.indices.insert(grid.indices.end(), {a, c, b, b, c, d});
        }
    grid_ = GpuMesh(grid);
    return true;
}

bool WaterPass::Wanted(const RenderContext&, const FrameState& f) const {
    return !f.world->waters().empty();
}

void WaterPass::Draw(RenderContext& c, FrameState& f) {
    SceneProgram* p = c.UseLit(LitProgram::Water, f);
    if (!p) return;
    glUniform1f(p->U("uTime"), f.time);
    glUniform1f(p->U("uReflection"), f.environmentReflection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Must match the unit made active in the loop below.
    glUniform1i(p->U("uDepths"), 2);
    glUniform1f(p->U("uDepthRange"), kDepthRange);
    for (const WaterSurface* w : f.world->waters()) {
        p->SetMat4("uModel", ModelOf(*w));
        // Chosen before DepthTexture runs, since that may create and bind a texture; on unit 0 it
        // would displace what is bound there.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, DepthTexture(*w, f));
        glActiveTexture(GL_TEXTURE0);
        glUniform1f(p->U("uShoreDepth"), w->shoreDepth);
        p->SetVec3("uShallow", w->color);
        p->SetVec3("uDeep", w->deepColor);
        glUniform1f(p->U("uWave"), w->waveScale);
        // Scales the clock per surface: at 10 s a waveSpeed of 0.5 gives 5, and 0 holds the waves
        // still.
        glUniform1f(p->U("uTime"), f.time * w->waveSpeed);
        grid_.Draw();
        ++c.stats.drawCalls;
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

}  // namespace dustrun
