#include "desktop/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "desktop/frustum.h"
#include "desktop/object_batches.h"
#include "desktop/primitive_geometry.h"
#include "desktop/procedural_textures.h"
#include "desktop/scene_shaders.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/graphics_settings.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/post_processing.h"
#include "platform/render/reflection_probe.h"
#include "platform/render/render_world.h"
#include "platform/render/road_ribbon.h"
#include "platform/render/terrain.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/water_surface.h"

namespace dustrun {
namespace {

constexpr int kChunkCells = 32;
constexpr int kLodLevels = 5;
constexpr int kTextureSize = 256;
constexpr float kTrailLift = 0.05f;  // m: above the road ribbon, which is above the ground
constexpr int kPrimitiveCount = 8;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// ---- meshes of the decoration, built from low-poly parts ----

void Append(MeshData& out, const MeshData& part, const Mat4& m) {
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
    for (const MeshVertex& v : part.vertices)
        out.vertices.push_back(
            {Vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal)});
    for (std::uint32_t i : part.indices) out.indices.push_back(base + i);
}

MeshData LowSphere(int slices, int stacks) {
    MeshData m;
    for (int j = 0; j <= stacks; ++j) {
        float t = 3.14159265f * static_cast<float>(j) / static_cast<float>(stacks);
        for (int i = 0; i <= slices; ++i) {
            float p = 6.2831853f * static_cast<float>(i) / static_cast<float>(slices);
            Vec3 d(std::sin(t) * std::cos(p), -std::cos(t), std::sin(t) * std::sin(p));
            m.vertices.push_back({0.5f * d, d});
        }
    }
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            auto a = static_cast<std::uint32_t>(j * (slices + 1) + i), b = a + slices + 1;
            // The quads at the poles have one triangle each; the other has no area.
            if (j + 1 < stacks) m.indices.insert(m.indices.end(), {a, b, b + 1});
            if (j > 0) m.indices.insert(m.indices.end(), {a, b + 1, a + 1});
        }
    return m;
}

MeshData LowCone(int slices) {
    MeshData m;
    const float n = 1.0f / std::sqrt(1.25f);
    for (int i = 0; i <= slices; ++i) {
        float p = 6.2831853f * static_cast<float>(i) / static_cast<float>(slices);
        Vec3 out(std::cos(p), 0, std::sin(p));
        m.vertices.push_back(
            {0.5f * out + Vec3(0, -0.5f, 0), Vec3(out.x * n, 0.5f * n, out.z * n)});
        m.vertices.push_back({Vec3(0, 0.5f, 0), Vec3(out.x * n, 0.5f * n, out.z * n)});
    }
    for (int i = 0; i < slices; ++i) {
        auto a = static_cast<std::uint32_t>(2 * i);
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2});
    }
    return m;
}

MeshData LowCylinder(int slices) {
    MeshData m;
    for (int i = 0; i <= slices; ++i) {
        float p = 6.2831853f * static_cast<float>(i) / static_cast<float>(slices);
        Vec3 out(std::cos(p), 0, std::sin(p));
        m.vertices.push_back({0.5f * out + Vec3(0, -0.5f, 0), out});
        m.vertices.push_back({0.5f * out + Vec3(0, 0.5f, 0), out});
    }
    for (int i = 0; i < slices; ++i) {
        auto a = static_cast<std::uint32_t>(2 * i);
        m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return m;
}

Mat4 Place(Vec3 at, Vec3 scale) { return glm::scale(glm::translate(Mat4(1.0f), at), scale); }

// A tuft of grass: blades fanned round a point, 1 m wide at scale 1 and about 0.4 m tall. One
// triangle per blade, drawn without culling and shaded from the side it is seen from. The far
// version has every other blade, wider.
MeshData Tuft(bool far) {
    MeshData m;
    const float halfWidth = far ? 0.06f : 0.035f;
    for (int k = 0; k < 6; k += far ? 2 : 1) {
        float a = 6.2831853f * static_cast<float>(k) / 6.0f + 0.4f * static_cast<float>(k % 2);
        Vec3 out(std::cos(a), 0, std::sin(a)), side(-out.z, 0, out.x);
        float lean = 0.12f + 0.05f * static_cast<float>(k % 3);
        float h = 0.3f + 0.06f * static_cast<float>(k % 3);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        Vec3 up(0, 1, 0);
        m.vertices.push_back({out * 0.04f - side * halfWidth, up});
        m.vertices.push_back({out * 0.04f + side * halfWidth, up});
        m.vertices.push_back({out * lean + Vec3(0, h, 0), up});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

// ---- programs ----

}  // namespace

struct SceneProgram {
    ShaderProgram shader;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        GLint at = shader.Uniform(name);
        uniforms.emplace(name, at);
        return at;
    }
    GLuint id() const { return shader.id(); }
};

namespace {
using Program = SceneProgram;

// The lit programs: each is built for the shadow filter it is used with, on first use.
struct LitSource {
    const char* vertex;
    const char* fragment;
    const char* defines;
    bool shadowed;  // reads the shadow map; the others are built once
};

LitSource SourceOf(LitProgram kind) {
    using namespace shaders;
    switch (kind) {
        case LitProgram::Object:
            return {kObjectVertex, kObjectFragment, "", true};
        case LitProgram::ShinyObject:
            return {kObjectVertex, kObjectFragment, "#define SHINY\n", true};
        case LitProgram::Instanced:
            return {kInstancedVertex, kInstancedFragment, "", true};
        case LitProgram::Terrain:
            return {kTerrainVertex, kTerrainFragment, "", true};
        case LitProgram::SimpleTerrain:
            return {kTerrainVertex, kTerrainFragment, "#define TERRAIN_SIMPLE\n", true};
        case LitProgram::Ribbon:
            return {kRibbonVertex, kRibbonFragment, "", true};
        case LitProgram::Water:
            return {kWaterVertex, kWaterFragment, "", true};
        case LitProgram::Sky:
            return {kSkyVertex, kSkyFragment, "", false};
        case LitProgram::Particle:
            return {kParticleVertex, kParticleFragment, "", true};
        case LitProgram::Count:
            break;
    }
    return {kSkyVertex, kSkyFragment, "", false};
}

bool BuildLit(Program& p, LitProgram kind, int side, GlslDialect dialect, std::string& error) {
    LitSource source = SourceOf(kind);
    std::string body = "#define SHADOW_SIDE " + std::to_string(side) + "\n" + source.defines +
                       shaders::kLightingChunk + source.fragment;
    return p.shader.Build(source.vertex, body.c_str(), dialect, error);
}

void SetMat4(Program& p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(p.U(name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(Program& p, const char* name, const Vec3& v) {
    glUniform3fv(p.U(name), 1, glm::value_ptr(v));
}

// Width across the frame of a probe's root object: walk up to the topmost parent.
const SceneObject* RootOf(const SceneObject& o) {
    const Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return &t->object();
}

}  // namespace

struct SceneRenderer::Programs {
    GlslDialect dialect = GlslDialect::Core330;
    // By kind and shadow taps per side (0 none .. 4).
    static constexpr int kSides = 5;
    Program lit[static_cast<int>(LitProgram::Count)][kSides];
    bool tried[static_cast<int>(LitProgram::Count)][kSides] = {};
    Program shadow, shadowInstanced, bright, blur, composite;
};

struct SceneRenderer::TerrainCache {
    const Terrain* terrain = nullptr;
    std::uint64_t version = ~0ull;
    std::uint64_t decorationVersion = ~0ull;
    std::vector<TerrainChunk> chunks;
    std::vector<std::array<GpuMesh, kLodLevels>> meshes;  // built when first needed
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

struct SceneRenderer::FrameState {
    Scene* scene = nullptr;
    RenderWorld* world = nullptr;
    const RenderSettings* settings = nullptr;
    const QualityLevel* quality = nullptr;
    Camera* camera = nullptr;
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Frustum frustum;
    Vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    int width = 0, height = 0;  // the scene's image
    Vec3 sunDirection{0.3f, -0.8f, 0.4f}, sunColor{0.0f};
    bool shadows = false;
    bool drawShadows = false;  // else the shadow map is kept from an earlier frame
    int shadowMapSize = 0;     // texels per side, as drawn here
    int shadowSide = 1;        // shadow filter taps along a side
    Mat4 lightViewProjection{1.0f}, shadowMatrix{1.0f};
    float shadowTexel = 0.0f;
    float environmentReflection = 0.0f;
    float time = 0.0f;
    float treeDistance = 0.0f;
    float detailDistance = 0.0f;
    std::vector<ObjectDraw> items;          // visible meshes
    std::vector<ObjectDraw> casters;        // meshes in the shadow's reach
    std::vector<ObjectInstance> instances;  // the items' then the casters'
    std::vector<ObjectBatch> itemBatches, casterBatches;
    std::unordered_map<const SceneObject*, float> probeRoots;
};

SceneRenderer::SceneRenderer()
    : programs_(std::make_unique<Programs>()), frame_(std::make_unique<FrameState>()) {}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(4, instanceBuffers_);
    for (GLuint* b : {&ribbonBuffer_, &particleBuffer_, &roadBuffer_, &objectBuffer_})
        if (*b) glDeleteBuffers(1, b);
    for (GLuint* a : {&ribbonArray_, &particleArray_, &emptyArray_, &roadArray_})
        if (*a) glDeleteVertexArrays(1, a);
    if (groundTexture_) glDeleteTextures(1, &groundTexture_);
}

bool SceneRenderer::Init(GlslDialect dialect, std::string& error) {
    Programs& p = *programs_;
    p.dialect = dialect;
    using namespace shaders;
    // The lit programs are built when first drawn with: a scene uses a few of them, and
    // fewer built programs bring the first frame sooner.
    if (!p.shadow.shader.Build(kShadowVertex, kShadowFragment, dialect, error) ||
        !p.shadowInstanced.shader.Build(kShadowInstancedVertex, kShadowFragment, dialect, error) ||
        !p.bright.shader.Build(kScreenVertex, kBrightFragment, dialect, error) ||
        !p.blur.shader.Build(kScreenVertex, kBlurFragment, dialect, error) ||
        !p.composite.shader.Build(kScreenVertex, kCompositeFragment, dialect, error))
        return false;

    primitives_.clear();
    primitives_.resize(kPrimitiveCount);
    for (int i = 0; i < kPrimitiveCount; ++i)
        for (int d = 0; d < kPrimitiveDetailLevels; ++d) {
            auto mesh = static_cast<PrimitiveMesh>(i);
            if (d == 0 || PrimitiveDetail(mesh, 1.0f, 1e6f, 1.0f) != 0)
                primitives_[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)] =
                    GpuMesh(BuildPrimitive(mesh, d));
        }
    glGenBuffers(1, &objectBuffer_);

    // Trees are 10 m tall at scale 1.
    MeshData crown, trunk;
    MeshData cone = LowCone(9), sphere = LowSphere(9, 6), cylinder = LowCylinder(6);
    Append(crown, cone, Place({0, 4.6f, 0}, {3.6f, 3.8f, 3.6f}));
    Append(crown, cone, Place({0, 6.6f, 0}, {2.8f, 3.2f, 2.8f}));
    Append(crown, cone, Place({0, 8.4f, 0}, {1.8f, 2.6f, 1.8f}));
    Append(trunk, cylinder, Place({0, 2.5f, 0}, {0.4f, 5.0f, 0.4f}));
    treeParts_[0] = GpuMesh(crown);
    treeParts_[1] = GpuMesh(trunk);
    crown = MeshData();
    trunk = MeshData();
    Append(crown, sphere, Place({0, 6.3f, 0}, {5.2f, 4.4f, 5.2f}));
    Append(crown, sphere, Place({1.3f, 7.4f, 0.6f}, {3.6f, 3.2f, 3.6f}));
    Append(crown, sphere, Place({-1.2f, 5.7f, -0.9f}, {3.4f, 3.0f, 3.4f}));
    Append(trunk, cylinder, Place({0, 2.6f, 0}, {0.5f, 5.2f, 0.5f}));
    treeParts_[2] = GpuMesh(crown);
    treeParts_[3] = GpuMesh(trunk);
    tuft_ = GpuMesh(Tuft(false));
    farTuft_ = GpuMesh(Tuft(true));
    MeshData stone;
    Append(stone, LowSphere(6, 3), Place({0, 0.15f, 0}, {1.0f, 0.55f, 0.8f}));
    stone_ = GpuMesh(stone);
    stone = MeshData();
    Append(stone, LowSphere(4, 2), Place({0, 0.15f, 0}, {1.0f, 0.55f, 0.8f}));
    farStone_ = GpuMesh(stone);
    MeshData grid;
    const int cells = 24;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            grid.vertices.push_back(
                {{static_cast<float>(i) / cells - 0.5f, 0.0f, static_cast<float>(j) / cells - 0.5f},
                 {0, 1, 0}});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            auto a = static_cast<std::uint32_t>(j * (cells + 1) + i), b = a + 1, c = a + cells + 1,
                 d = c + 1;
            grid.indices.insert(grid.indices.end(), {a, c, b, b, c, d});
        }
    waterGrid_ = GpuMesh(grid);

    glGenBuffers(4, instanceBuffers_);
    treeParts_[0].AttachInstances(instanceBuffers_[0]);
    treeParts_[1].AttachInstances(instanceBuffers_[0]);
    treeParts_[2].AttachInstances(instanceBuffers_[1]);
    treeParts_[3].AttachInstances(instanceBuffers_[1]);

    // Ribbons: position, normal, surface (across, along, alpha, unused).
    auto ribbonLayout = [](GLuint& array, GLuint& buffer) {
        glGenVertexArrays(1, &array);
        glGenBuffers(1, &buffer);
        glBindVertexArray(array);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const GLsizei stride = 10 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        glBindVertexArray(0);
    };
    ribbonLayout(ribbonArray_, ribbonBuffer_);
    ribbonLayout(roadArray_, roadBuffer_);

    glGenVertexArrays(1, &particleArray_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleArray_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    for (GLuint k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(k);
        glVertexAttribPointer(k, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                              reinterpret_cast<const void*>(k * 4 * sizeof(float)));
        glVertexAttribDivisor(k, 1);
    }
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyArray_);

    // The ground's layers are made on worker threads while the first frames are drawn, and
    // sent to GL when something first draws with them.
    groundLayers_.clear();
    for (int layer = 0; layer < kGroundLayers; ++layer)
        groundLayers_.push_back(
            std::async(std::launch::async, [layer] { return GroundLayer(layer, kTextureSize); }));
    filteringVersion_ = ~0ull;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ =
        renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    return true;
}

const char* RenderPassName(RenderPass pass) {
    static const char* const kNames[] = {"shadows", "terrain", "roads",  "objects",   "decoration",
                                         "sky",     "water",   "trails", "particles", "post"};
    return kNames[static_cast<int>(pass)];
}

void SceneRenderer::EndPass(RenderPass pass) {
    if (!passTiming_) return;
    glFinish();
    auto now = Clock::now();
    stats_.passSeconds[static_cast<std::size_t>(pass)] += Seconds(passStart_, now);
    passStart_ = now;
}

bool SceneRenderer::BuildEveryProgram(std::string& error) {
    for (int k = 0; k < static_cast<int>(LitProgram::Count); ++k)
        for (int side = 0; side < Programs::kSides; ++side) {
            Program p;
            if (!BuildLit(p, static_cast<LitProgram>(k), side, programs_->dialect, error))
                return false;
        }
    return true;
}

SceneProgram* SceneRenderer::Lit(LitProgram kind, const FrameState& f) {
    int side = SourceOf(kind).shadowed && f.shadows ? f.shadowSide : 0;
    Programs& p = *programs_;
    auto k = static_cast<std::size_t>(kind);
    auto i = static_cast<std::size_t>(side);
    Program& program = p.lit[k][i];
    if (!p.tried[k][i]) {
        p.tried[k][i] = true;
        std::string error;
        // The sources are ours, so only a driver that refuses them gets here: say so once,
        // and draw the rest.
        if (!BuildLit(program, kind, side, p.dialect, error))
            std::fprintf(stderr, "dustrun: a shader did not build: %s\n", error.c_str());
    }
    return program.id() ? &program : nullptr;
}

void SceneRenderer::EnsureGround() {
    if (groundTexture_) return;
    glGenTextures(1, &groundTexture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, groundTexture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kTextureSize, kTextureSize, kGroundLayers, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int layer = 0; layer < kGroundLayers; ++layer) {
        std::vector<std::uint8_t> pixels = groundLayers_[static_cast<std::size_t>(layer)].get();
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kTextureSize, kTextureSize, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
    groundLayers_.clear();
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    filteringVersion_ = ~0ull;
}

void SceneRenderer::FlushSoftware() {
    // A software rasteriser bins the whole frame on this thread before its workers shade any of
    // it: handing over each finished pass lets them shade while the next one is binned.
    if (software_) glFlush();
}

void SceneRenderer::ApplyFiltering(const GraphicsSettings& graphics) {
    if (!groundTexture_ || graphics.quality.version() == filteringVersion_) return;
    filteringVersion_ = graphics.quality.version();
    const QualityLevel& q = graphics.quality.current();
    glBindTexture(GL_TEXTURE_2D_ARRAY, groundTexture_);
    // Software rasterisers pay for every texel read: there blending two mip levels (trilinear)
    // and anisotropic filtering (seconds per frame with llvmpipe) are left out.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                    software_ && q.softwarePointMinify ? GL_NEAREST_MIPMAP_NEAREST
                    : q.filtering == TextureFiltering::Bilinear || software_
                        ? GL_LINEAR_MIPMAP_NEAREST
                        : GL_LINEAR_MIPMAP_LINEAR);
    if (!software_ && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                       epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        float most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::min(most, static_cast<float>(std::max(q.anisotropy, 1))));
    }
}

void SceneRenderer::Forget() {
    terrain_.reset();
    keptShadow_.valid = false;
    roadRanges_.clear();
    roadsBuilt_ = false;
}

// ---- the frame ----

void SceneRenderer::Draw(Scene* scene, int width, int height, const GraphicsSettings& graphics) {
    stats_ = RenderStats{};
    ++framesDrawn_;
    RenderWorld* world = scene ? scene->FindSystem<RenderWorld>() : nullptr;
    RenderSettings defaults;
    const RenderSettings& settings = world ? world->settings() : defaults;
    if (scene != scene_) {
        Forget();
        scene_ = scene;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(settings.skyColor.x, settings.skyColor.y, settings.skyColor.z, 1.0f);
    glDepthMask(GL_TRUE);
    Camera* camera = world ? world->activeCamera() : nullptr;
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
    if (software_ && softwareScale < 1.0f) {
        auto scaled = [&](int n) {
            return std::max(1,
                            static_cast<int>(std::lround(static_cast<float>(n) * softwareScale)));
        };
        size.width = std::min(size.width, scaled(width));
        size.height = std::min(size.height, scaled(height));
    }
    f.width = size.width;
    f.height = size.height;
    stats_.renderWidth = f.width;
    stats_.renderHeight = f.height;
    f.time = static_cast<float>(scene->time().time);

    auto t0 = Clock::now();
    Cull(*scene, f);
    auto t1 = Clock::now();
    stats_.cullSeconds = Seconds(t0, t1);
    if (terrain_ || !world->roads().empty() || !world->trails().empty()) EnsureGround();
    ApplyFiltering(graphics);

    const PostProcessVolume* volume = world->postProcessVolume();
    const PostProcessProfile* profile = volume ? &volume->activeProfile() : nullptr;
    if (profile && (!profile->enabled || !f.quality->postProcessing)) profile = nullptr;
    bool offscreen = profile || f.width != width || f.height != height;

    UploadObjects(f);
    if (passTiming_) {
        glFinish();
        passStart_ = Clock::now();
    }
    DrawShadows(f);
    FlushSoftware();
    EndPass(RenderPass::Shadows);
    if (offscreen && sceneTarget_.Ensure(f.width, f.height, true)) {
        sceneTarget_.Bind();
    } else {
        offscreen = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        f.width = width;
        f.height = height;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Opaque things first, nearest first where it is cheap to sort, then the sky into what is
    // left (a full-screen pass that the depth test confines to the open sky), then the blended.
    DrawTerrain(f);
    EndPass(RenderPass::Terrain);
    DrawRoads(f);
    FlushSoftware();
    EndPass(RenderPass::Roads);
    DrawObjects(f);
    FlushSoftware();
    EndPass(RenderPass::Objects);
    DrawDecoration(f);
    EndPass(RenderPass::Decoration);
    DrawSky(f);
    EndPass(RenderPass::Sky);
    DrawWater(f);
    EndPass(RenderPass::Water);
    DrawTrails(f);
    EndPass(RenderPass::Trails);
    DrawParticles(f);
    EndPass(RenderPass::Particles);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    if (offscreen) PostProcess(f, profile, f.quality->bloomScale, width, height);
    EndPass(RenderPass::Post);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    stats_.submitSeconds = Seconds(t1, Clock::now());
}

void SceneRenderer::Cull(Scene& scene, FrameState& f) {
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

    // The shadow map covers a square around a point ahead of the camera, snapped to whole
    // texels so it does not shimmer as the camera moves.
    const QualityLevel& q = *f.quality;
    // A software rasteriser clears and fills at most 1024 x 1024 texels.
    f.shadowMapSize = software_ ? std::min(q.shadowMapSize, 1024) : q.shadowMapSize;
    f.shadows = f.shadowMapSize > 0 && glm::length(f.sunColor) > 0.0f;
    // Software rasterisers stop at four taps (2 x 2): each one costs every lit pixel four texel
    // reads, and four blended taps still give a soft edge.
    int taps = software_ ? std::min(q.shadowFilterTaps, 4) : q.shadowFilterTaps;
    f.shadowSide = taps >= 16 ? 4 : taps >= 9 ? 3 : taps >= 4 ? 2 : 1;
    Vec3 shadowCentre = f.eye + f.forward * (q.shadowDistance * 0.45f);
    float shadowRadius = q.shadowDistance * 0.6f;
    if (f.shadows) {
        Vec3 l = glm::normalize(f.sunDirection);
        Vec3 upHint = std::fabs(l.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        float reach = shadowRadius + 120.0f;
        Mat4 lightView = glm::lookAtRH(Vec3(0.0f) - l * reach, Vec3(0.0f), upHint);
        Vec3 c = Vec3(lightView * glm::vec4(shadowCentre, 1.0f));
        float texel = 2.0f * shadowRadius / static_cast<float>(f.shadowMapSize);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        Mat4 lightProjection =
            glm::orthoRH_NO(c.x - shadowRadius, c.x + shadowRadius, c.y - shadowRadius,
                            c.y + shadowRadius, -c.z - reach, -c.z + reach);
        f.lightViewProjection = lightProjection * lightView;
        Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        f.shadowMatrix = bias * f.lightViewProjection;
        f.shadowTexel = 1.0f / static_cast<float>(f.shadowMapSize);
        // A software rasteriser may keep the map for a few frames: it stays right for still
        // things while the camera moves little, and moving casters lag by at most those frames.
        KeptShadow& k = keptShadow_;
        int interval = software_ ? std::max(q.softwareShadowInterval, 1) : 1;
        f.drawShadows = !k.valid || ++k.age >= interval || k.size != f.shadowMapSize ||
                        glm::distance(k.centre, shadowCentre) > 0.1f * shadowRadius ||
                        glm::distance(k.sun, l) > 1e-3f;
        if (f.drawShadows) {
            k = {true, 0, f.shadowMapSize, shadowCentre, l, f.lightViewProjection, f.shadowMatrix};
        } else {
            f.lightViewProjection = k.lightViewProjection;
            f.shadowMatrix = k.shadowMatrix;
        }
    } else {
        f.drawShadows = false;
        keptShadow_.valid = false;
    }

    f.items.clear();
    f.casters.clear();
    const float pixelsPerRadian =
        static_cast<float>(f.height) /
        (2.0f * std::tan(glm::radians(std::max(f.camera->fieldOfView, 1.0f)) * 0.5f));
    const float detailPixels = pixelsPerRadian * q.objectDetailScale;
    for (const MeshRenderer* r : world.renderers()) {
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
        if (!speck && f.frustum.SphereVisible(centre, radius))
            f.items.push_back({r, model, reflection, distance,
                               PrimitiveDetail(r->mesh, radius, distance, detailPixels)});
        // The shadow map's texels are coarser than the screen's pixels: casters a level coarser.
        if (f.drawShadows && r->castShadows &&
            glm::distance(centre, shadowCentre) < shadowRadius + radius)
            f.casters.push_back({r, model, 0.0f, distance,
                                 PrimitiveDetail(r->mesh, radius, distance, detailPixels * 0.4f)});
    }
    stats_.meshes = static_cast<int>(f.items.size());
    f.instances.clear();
    f.itemBatches.clear();
    f.casterBatches.clear();
    BuildObjectBatches(f.items, f.instances, f.itemBatches);
    BuildObjectBatches(f.casters, f.instances, f.casterBatches);

    // Terrain: chunks in view at the level their distance allows; trees and detail objects.
    Terrain* terrain = world.terrains().empty() ? nullptr : world.terrains().front();
    if (!terrain) {
        terrain_.reset();
        return;
    }
    if (!terrain_ || terrain_->terrain != terrain) {
        terrain_ = std::make_unique<TerrainCache>();
        terrain_->terrain = terrain;
    }
    TerrainCache& tc = *terrain_;
    if (tc.version != terrain->version()) {
        tc.version = terrain->version();
        tc.chunks = BuildTerrainChunks(*terrain, kChunkCells, kLodLevels);
        tc.meshes.clear();
        tc.meshes.resize(tc.chunks.size());
        tc.decorationVersion = ~0ull;
    }
    if (tc.decorationVersion != terrain->decorationVersion() ||
        (!roadsBuilt_ && !world.roads().empty()) || tc.maskPieces != world.roadPieces().size()) {
        tc.decorationVersion = terrain->decorationVersion();
        tc.maskPieces = world.roadPieces().size();
        tc.mask = BuildDecorationMask(world);
        tc.trees = ScatterTrees(*terrain, tc.mask);
        tc.treeDistance = -1.0f;
        tc.detailKey = -1.0f;
    }
    Mat4 terrainModel = terrain->transform().LocalToWorld();
    float pixelError = std::max(terrain->heightmapPixelError, 0.1f) * q.terrainErrorScale *
                       (static_cast<float>(f.height) / 720.0f);  // in 720p pixels
    tc.visible.clear();
    for (int i = 0; i < static_cast<int>(tc.chunks.size()); ++i) {
        const TerrainChunk& c = tc.chunks[static_cast<std::size_t>(i)];
        Vec3 lo(terrainModel * glm::vec4(c.boundsMin, 1.0f));
        Vec3 hi(terrainModel * glm::vec4(c.boundsMax, 1.0f));
        Vec3 mn = glm::min(lo, hi), mx = glm::max(lo, hi);
        if (!f.frustum.BoxVisible(mn - Vec3(0, 2, 0), mx)) continue;
        float distance = glm::distance(glm::clamp(f.eye, mn, mx), f.eye);
        int level = SelectTerrainLod(c.lodErrors, distance, static_cast<float>(f.height),
                                     f.camera->fieldOfView, pixelError);
        tc.visible.push_back({i, level, distance});
    }
    // Nearest first, so the depth test spares the shading of hills hidden behind others.
    std::sort(tc.visible.begin(), tc.visible.end(),
              [](const auto& a, const auto& b) { return a.distance < b.distance; });

    f.treeDistance = std::max(terrain->treeDistance, 0.0f) * q.treeDistanceScale;
    if (glm::distance(tc.treeCamera, f.eye) > 2.0f || tc.treeDistance != f.treeDistance) {
        tc.treeCamera = f.eye;
        tc.treeDistance = f.treeDistance;
        CullTrees(tc.trees, f.eye, f.treeDistance, tc.treeLists);
        tc.uploadTrees = true;
    }
    f.detailDistance =
        terrain->detailObjectDistance * std::min(1.0f, 0.6f + 0.4f * q.detailDensityScale);
    float perSquareMetre =
        std::max(terrain->detailObjectDensity, 0.0f) * 10.0f * q.detailDensityScale;
    float key = perSquareMetre * 1000.0f + f.detailDistance;
    if (glm::distance(tc.detailCamera, f.eye) > 4.0f || tc.detailKey != key) {
        tc.detailCamera = f.eye;
        tc.detailKey = key;
        ScatterDetail(*terrain, tc.mask, f.eye, perSquareMetre, f.detailDistance, tc.tufts,
                      tc.stones);
        // Most of them lie in the outer part of the distance, where they are a few pixels tall:
        // beyond 40% of it they get the coarse meshes.
        float nearSquared = 0.16f * f.detailDistance * f.detailDistance;
        auto near = [&](const DecorationInstance& d) {
            float dx = d.place.x - f.eye.x, dz = d.place.z - f.eye.z;
            return dx * dx + dz * dz < nearSquared;
        };
        tc.nearTufts = static_cast<int>(std::partition(tc.tufts.begin(), tc.tufts.end(), near) -
                                        tc.tufts.begin());
        tc.nearStones = static_cast<int>(std::partition(tc.stones.begin(), tc.stones.end(), near) -
                                         tc.stones.begin());
        tc.uploadDetail = true;
    }
    stats_.trees = static_cast<int>(tc.treeLists[0].size() + tc.treeLists[1].size());
    stats_.details = static_cast<int>(tc.tufts.size() + tc.stones.size());
    (void)scene;
}

void SceneRenderer::SetFrameUniforms(GLuint program, const FrameState& f) {
    auto u = [program](const char* n) { return glGetUniformLocation(program, n); };
    const RenderSettings& s = *f.settings;
    glUniformMatrix4fv(u("uViewProjection"), 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform3fv(u("uSunDirection"), 1, glm::value_ptr(f.sunDirection));
    glUniform3fv(u("uSunColor"), 1, glm::value_ptr(f.sunColor));
    glUniform3fv(u("uAmbient"), 1, glm::value_ptr(s.ambientColor));
    glUniform3fv(u("uSkyColor"), 1, glm::value_ptr(s.skyColor));
    glUniform3fv(u("uHorizonColor"), 1, glm::value_ptr(s.horizonColor));
    glUniform3fv(u("uCameraPosition"), 1, glm::value_ptr(f.eye));
    glUniform1i(u("uFog"), s.fog ? 1 : 0);
    glUniform3fv(u("uFogColor"), 1, glm::value_ptr(s.fogColor));
    glUniform1f(u("uFogStart"), s.fogStart);
    glUniform1f(u("uFogEnd"), s.fogEnd);
    glUniform1f(u("uShadowTexel"), f.shadowTexel);
    glUniformMatrix4fv(u("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
    glUniform1i(u("uShadowMap"), 1);
    glUniform1i(u("uGround"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadows ? shadow_.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, groundTexture_);
}

void SceneRenderer::DrawShadows(FrameState& f) {
    if (!f.shadows) return;
    if (!f.drawShadows) return;
    if (!shadow_.Ensure(f.shadowMapSize)) {
        f.shadows = false;
        keptShadow_.valid = false;
        return;
    }
    // Each comparison with linear filtering reads four texels, for every lit pixel on screen.
    shadow_.SetNearest(software_ && f.quality->softwareHardShadows);
    shadow_.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // thin parts (roofs, spokes) must cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    Programs& p = *programs_;
    glUseProgram(p.shadow.id());
    SetMat4(p.shadow, "uLightViewProjection", f.lightViewProjection);
    DrawBatches(f.casterBatches.begin(), f.casterBatches.end(), false, stats_.shadowTriangles);
    if (terrain_) {
        TerrainCache& tc = *terrain_;
        UploadTrees(tc);
        glUseProgram(p.shadowInstanced.id());
        SetMat4(p.shadowInstanced, "uLightViewProjection", f.lightViewProjection);
        for (int k = 0; k < 4; ++k) {
            treeParts_[k].DrawInstanced(static_cast<int>(tc.treeLists[k / 2].size()));
            stats_.shadowTriangles +=
                treeParts_[k].indexCount() / 3 * static_cast<int>(tc.treeLists[k / 2].size());
            ++stats_.drawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawSky(FrameState& f) {
    Program* sky = Lit(LitProgram::Sky, f);
    if (!sky) return;
    Program& p = *sky;
    glUseProgram(p.id());
    SetFrameUniforms(p.id(), f);
    // Without the translation: directions only, and far-off points stay precise.
    Mat4 view = f.view;
    view[3] = glm::vec4(0, 0, 0, 1);
    SetMat4(p, "uInverseViewProjection", glm::inverse(f.projection * view));
    glUniform1f(p.U("uSunSize"), f.settings->sunSize);
    // At the far plane: only where nothing opaque was drawn.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawTerrain(FrameState& f) {
    if (!terrain_) return;
    TerrainCache& tc = *terrain_;
    const Terrain& t = *tc.terrain;
    Program* lit =
        Lit(f.quality->detailedTerrain ? LitProgram::Terrain : LitProgram::SimpleTerrain, f);
    if (!lit) return;
    Program& p = *lit;
    glUseProgram(p.id());
    SetFrameUniforms(p.id(), f);
    SetMat4(p, "uModel", t.transform().LocalToWorld());
    SetVec3(p, "uDirtTint", t.color);
    glUniform1f(p.U("uShore"), t.shoreHeight);
    glUniform1f(p.U("uReflection"), f.environmentReflection);
    glFrontFace(GL_CW);
    float skirt = std::max(1.0f, t.maxHeight * 0.05f);
    for (const TerrainCache::VisibleChunk& v : tc.visible) {
        auto chunk = v.chunk, level = v.level;
        GpuMesh& mesh = tc.meshes[static_cast<std::size_t>(chunk)][static_cast<std::size_t>(level)];
        if (mesh.empty())
            mesh = GpuMesh(
                BuildTerrainChunkMesh(t, tc.chunks[static_cast<std::size_t>(chunk)], level, skirt));
        mesh.Draw();
        stats_.terrainTriangles += mesh.indexCount() / 3;
        ++stats_.drawCalls;
    }
}

void SceneRenderer::DrawRoads(FrameState& f) {
    RenderWorld& world = *f.world;
    if (world.roads().empty()) return;
    if (!roadsBuilt_) {
        roadsBuilt_ = true;
        roadVertices_.clear();
        roadRanges_.clear();
        const Terrain* terrain = terrain_ ? terrain_->terrain : nullptr;
        for (const RoadRibbon* road : world.roads()) {
            std::vector<Vec3> line = road->Centreline();
            if (line.size() < 2) continue;
            int first = static_cast<int>(roadVertices_.size() / 10);
            float half = road->width * 0.5f, outer = half + road->vergeWidth;
            const float across[4] = {-outer, -half, half, outer};
            std::vector<std::array<Vec3, 4>> rows(line.size());
            std::vector<float> along(line.size(), 0.0f);
            for (std::size_t i = 0; i < line.size(); ++i) {
                std::size_t prev = i > 0 ? i - 1 : (road->closed ? line.size() - 2 : 0);
                std::size_t next = i + 1 < line.size() ? i + 1 : (road->closed ? 1 : i);
                Vec3 dir = line[next] - line[prev];
                dir.y = 0.0f;
                dir = glm::dot(dir, dir) > 1e-8f ? glm::normalize(dir) : Vec3(0, 0, 1);
                Vec3 side = glm::cross(Vec3(0, 1, 0), dir);
                if (i > 0) along[i] = along[i - 1] + glm::distance(line[i], line[i - 1]);
                for (int k = 0; k < 4; ++k) {
                    Vec3 p = line[i] + side * across[k];
                    p.y = terrain ? terrain->SampleHeight(p) + road->lift : p.y;
                    rows[i][static_cast<std::size_t>(k)] = p;
                }
            }
            auto push = [&](const Vec3& p, float a, float v, float alpha) {
                Vec3 n(0, 1, 0);
                if (terrain) n = terrain->SampleNormal(p);
                roadVertices_.insert(roadVertices_.end(),
                                     {p.x, p.y, p.z, n.x, n.y, n.z, a / half, v, alpha, 0.0f});
            };
            for (std::size_t i = 0; i + 1 < line.size(); ++i)
                for (int k = 0; k < 3; ++k) {
                    auto ks = static_cast<std::size_t>(k);
                    float a0 = across[k], a1 = across[k + 1];
                    float al0 = k == 0 ? 0.0f : 1.0f, al1 = k == 2 ? 0.0f : 1.0f;
                    const Vec3 &p00 = rows[i][ks], &p01 = rows[i][ks + 1];
                    const Vec3 &p10 = rows[i + 1][ks], &p11 = rows[i + 1][ks + 1];
                    push(p00, a0, along[i], al0);
                    push(p10, a0, along[i + 1], al0);
                    push(p01, a1, along[i], al1);
                    push(p01, a1, along[i], al1);
                    push(p10, a0, along[i + 1], al0);
                    push(p11, a1, along[i + 1], al1);
                }
            roadRanges_[road] = {first, static_cast<int>(roadVertices_.size() / 10) - first};
        }
        glBindBuffer(GL_ARRAY_BUFFER, roadBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(roadVertices_.size() * sizeof(float)),
                     roadVertices_.data(), GL_STATIC_DRAW);
    }
    Program* lit = Lit(LitProgram::Ribbon, f);
    if (!lit) return;
    Program& p = *lit;
    glUseProgram(p.id());
    SetFrameUniforms(p.id(), f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(roadArray_);
    for (const RoadRibbon* road : world.roads()) {
        auto it = roadRanges_.find(road);
        if (it == roadRanges_.end()) continue;
        glUniform1i(p.U("uKind"), road->surface == RoadSurface::Asphalt ? 0 : 1);
        SetVec3(p, "uColor", Vec3(0.62f, 0.5f, 0.36f));
        glUniform1f(p.U("uHalfWidth"), road->width * 0.5f);
        glDrawArrays(GL_TRIANGLES, it->second.first, it->second.second);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::UploadObjects(const FrameState& f) {
    glBindBuffer(GL_ARRAY_BUFFER, objectBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(f.instances.size() * sizeof(ObjectInstance)),
                 f.instances.data(), GL_STREAM_DRAW);
}

void SceneRenderer::DrawBatches(std::vector<ObjectBatch>::const_iterator from,
                                std::vector<ObjectBatch>::const_iterator to, bool winding,
                                int& triangles) {
    for (auto it = from; it != to; ++it) {
        const ObjectBatch& b = *it;
        const GpuMesh& mesh =
            primitives_[static_cast<std::size_t>(b.mesh)][static_cast<std::size_t>(b.detail)];
        // Our triangles face out counter-clockwise in right-handed terms; the world is
        // left-handed, so on screen front faces turn clockwise, and a mirroring scale flips them
        // once more.
        if (winding) glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        mesh.DrawInstancedFrom(objectBuffer_, kObjectInstanceVec4s, b.first, b.count);
        triangles += mesh.indexCount() / 3 * b.count;
        ++stats_.drawCalls;
    }
}

void SceneRenderer::DrawObjects(FrameState& f) {
    // Matte batches come first in the list, then the shiny ones with their own program.
    auto shiny = std::find_if(f.itemBatches.begin(), f.itemBatches.end(),
                              [](const ObjectBatch& b) { return b.shiny; });
    for (bool pass : {false, true}) {
        auto from = pass ? shiny : f.itemBatches.begin();
        auto to = pass ? f.itemBatches.end() : shiny;
        if (from == to) continue;
        Program* lit = Lit(pass ? LitProgram::ShinyObject : LitProgram::Object, f);
        if (!lit) continue;
        Program& p = *lit;
        glUseProgram(p.id());
        SetFrameUniforms(p.id(), f);
        DrawBatches(from, to, true, stats_.objectTriangles);
    }
}

// The tree lists go to their instance buffers once after they change; the shadow pass or the
// decoration pass, whichever runs first, sends them.
void SceneRenderer::UploadTrees(TerrainCache& tc) {
    if (!tc.uploadTrees) return;
    for (int k = 0; k < 2; ++k) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[k]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(tc.treeLists[k].size() * sizeof(DecorationInstance)),
                     tc.treeLists[k].data(), GL_DYNAMIC_DRAW);
    }
    tc.uploadTrees = false;
}

void SceneRenderer::DrawDecoration(FrameState& f) {
    if (!terrain_) return;
    TerrainCache& tc = *terrain_;
    UploadTrees(tc);
    if (tc.uploadDetail) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[2]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(tc.tufts.size() * sizeof(DecorationInstance)),
                     tc.tufts.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[3]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(tc.stones.size() * sizeof(DecorationInstance)),
                     tc.stones.data(), GL_DYNAMIC_DRAW);
        tc.uploadDetail = false;
    }
    Program* lit = Lit(LitProgram::Instanced, f);
    if (!lit) return;
    Program& p = *lit;
    glUseProgram(p.id());
    SetFrameUniforms(p.id(), f);
    glUniform1f(p.U("uSway"), f.time);
    glFrontFace(GL_CW);
    GLint override = p.U("uColorOverride");
    // Trees fade in over the last sixth of their distance instead of popping.
    glUniform1f(p.U("uFadeEnd"), f.treeDistance);
    glUniform1f(p.U("uFadeWidth"), f.treeDistance / 6.0f);
    const glm::vec4 bark(0.33f, 0.24f, 0.16f, 1.0f);
    for (int k = 0; k < 4; ++k) {
        glUniform4fv(override, 1, glm::value_ptr(k % 2 ? bark : glm::vec4(0.0f)));
        treeParts_[k].DrawInstanced(static_cast<int>(tc.treeLists[k / 2].size()));
        stats_.decorationTriangles +=
            treeParts_[k].indexCount() / 3 * static_cast<int>(tc.treeLists[k / 2].size());
        ++stats_.drawCalls;
    }
    glUniform4fv(override, 1, glm::value_ptr(glm::vec4(0.0f)));
    glUniform1f(p.U("uFadeEnd"), f.detailDistance);
    glUniform1f(p.U("uFadeWidth"), f.detailDistance / 4.0f);
    auto draw = [&](const GpuMesh& nearMesh, const GpuMesh& farMesh, GLuint buffer, int near,
                    int all) {
        nearMesh.DrawInstancedFrom(buffer, 2, 0, near);
        farMesh.DrawInstancedFrom(buffer, 2, near, all - near);
        stats_.decorationTriangles +=
            nearMesh.indexCount() / 3 * near + farMesh.indexCount() / 3 * (all - near);
        stats_.drawCalls += 2;
    };
    draw(stone_, farStone_, instanceBuffers_[3], tc.nearStones, static_cast<int>(tc.stones.size()));
    glDisable(GL_CULL_FACE);  // blades are seen from both sides
    draw(tuft_, farTuft_, instanceBuffers_[2], tc.nearTufts, static_cast<int>(tc.tufts.size()));
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawWater(FrameState& f) {
    if (f.world->waters().empty()) return;
    Program* lit = Lit(LitProgram::Water, f);
    if (!lit) return;
    Program& p = *lit;
    glUseProgram(p.id());
    SetFrameUniforms(p.id(), f);
    glUniform1f(p.U("uTime"), f.time);
    glUniform1f(p.U("uReflection"), f.environmentReflection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    for (const WaterSurface* w : f.world->waters()) {
        Mat4 model =
            w->transform().LocalToWorld() * glm::scale(Mat4(1.0f), Vec3(w->sizeX, 1.0f, w->sizeZ));
        SetMat4(p, "uModel", model);
        SetVec3(p, "uShallow", w->color);
        SetVec3(p, "uDeep", w->deepColor);
        glUniform1f(p.U("uWave"), w->waveScale);
        glUniform1f(p.U("uTime"), f.time * w->waveSpeed);
        waterGrid_.Draw();
        ++stats_.drawCalls;
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawTrails(FrameState& f) {
    std::vector<float>& v = scratch_;
    v.clear();
    struct Range {
        const TrailRenderer* trail;
        int first, count;
    };
    static thread_local std::vector<Range> ranges;
    ranges.clear();
    for (const TrailRenderer* t : f.world->trails()) {
        if (t->pointCount() < 2) continue;
        int first = static_cast<int>(v.size() / 10);
        float along = 0.0f;
        auto push = [&](const TrailPoint& p, float side, float a) {
            Vec3 at = p.position + p.side * (side * t->width * 0.5f) + Vec3(0, kTrailLift, 0);
            v.insert(v.end(), {at.x, at.y, at.z, 0.0f, 1.0f, 0.0f, side, a, t->alpha, 0.0f});
        };
        for (int i = 0; i + 1 < t->pointCount(); ++i) {
            const TrailPoint &a = t->point(i), &b = t->point(i + 1);
            float next = along + glm::distance(a.position, b.position);
            push(a, -1, along);
            push(b, -1, next);
            push(a, 1, along);
            push(a, 1, along);
            push(b, -1, next);
            push(b, 1, next);
            along = next;
        }
        ranges.push_back({t, first, static_cast<int>(v.size() / 10) - first});
    }
    if (ranges.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    Program* lit = Lit(LitProgram::Ribbon, f);
    if (!lit) return;
    Program& p = *lit;
    glUseProgram(p.id());
    SetFrameUniforms(p.id(), f);
    glUniform1i(p.U("uKind"), 2);
    glUniform1f(p.U("uHalfWidth"), 1.0f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    glBindVertexArray(ribbonArray_);
    for (const Range& r : ranges) {
        SetVec3(p, "uColor", r.trail->color);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawParticles(FrameState& f) {
    std::vector<float>& v = scratch_;
    v.clear();
    int additiveFirst = 0;
    // Blended particles first, then the additive ones (flames, sparks).
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) additiveFirst = static_cast<int>(v.size() / 12);
        for (const ParticleEmitter* e : f.world->emitters()) {
            if (e->additive != (pass == 1) || e->liveCount() == 0) continue;
            float stretch = e->stretch ? 2.0f : 0.0f;
            for (int i = 0; i < e->liveCount(); ++i) {
                const Particle& p = e->particles()[i];
                float t = ParticleEmitter::LifeFraction(p);
                float size = e->startSize + (e->endSize - e->startSize) * t;
                if (!f.frustum.SphereVisible(p.position, size)) continue;
                Vec3 c = glm::mix(e->startColor, e->endColor, t);
                float a = e->startAlpha + (e->endAlpha - e->startAlpha) * t;
                v.insert(v.end(),
                         {p.position.x, p.position.y, p.position.z, size, c.x, c.y, c.z, a,
                          p.velocity.x, p.velocity.y, p.velocity.z, p.spin * 0.999f + stretch});
            }
        }
    }
    int total = static_cast<int>(v.size() / 12);
    stats_.particles = total;
    if (total == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    Program* lit = Lit(LitProgram::Particle, f);
    if (!lit) return;
    Program& p = *lit;
    glUseProgram(p.id());
    SetFrameUniforms(p.id(), f);
    SetVec3(p, "uCameraRight", f.right);
    SetVec3(p, "uCameraUp", f.up);
    SetVec3(p, "uCameraForward", f.forward);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleArray_);
    auto drawRange = [&](int first, int count, bool additive) {
        if (count <= 0) return;
        glUniform1i(p.U("uAdditive"), additive ? 1 : 0);
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Instanced attributes start at `first`: re-point them for this range.
        for (GLuint k = 0; k < 3; ++k)
            glVertexAttribPointer(
                k, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                reinterpret_cast<const void*>((static_cast<std::size_t>(first) * 12 + k * 4) *
                                              sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        ++stats_.drawCalls;
    };
    drawRange(0, additiveFirst, false);
    drawRange(additiveFirst, total - additiveFirst, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::PostProcess(FrameState& f, const PostProcessProfile* profile, float bloomScale,
                                int width, int height) {
    Programs& p = *programs_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyArray_);
    if (!profile && framesDrawn_ > 1) {
        // Only scaled to the window: the driver's blit costs a software rasteriser less than
        // a shader pass over every pixel of the window. Not on the first frames: llvmpipe
        // makes its blit code at the first blit, longer than the copy pass takes to draw.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++stats_.drawCalls;
        return;
    }
    float bloom = profile ? profile->bloomIntensity * bloomScale : 0.0f;
    int bw = std::max(1, f.width / 4), bh = std::max(1, f.height / 4);
    if (bloom > 0.0f && bloomA_.Ensure(bw, bh, false) && bloomB_.Ensure(bw, bh, false)) {
        bloomA_.Bind();
        glUseProgram(p.bright.id());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTarget_.texture());
        glUniform1i(p.bright.U("uImage"), 0);
        glUniform2f(p.bright.U("uTexel"), 1.0f / static_cast<float>(f.width),
                    1.0f / static_cast<float>(f.height));
        glUniform1f(p.bright.U("uThreshold"), profile->bloomThreshold);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glUseProgram(p.blur.id());
        glUniform1i(p.blur.U("uImage"), 0);
        for (int pass = 0; pass < 2; ++pass) {
            bloomB_.Bind();
            glBindTexture(GL_TEXTURE_2D, bloomA_.texture());
            glUniform2f(p.blur.U("uStep"), 1.0f / static_cast<float>(bw), 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            bloomA_.Bind();
            glBindTexture(GL_TEXTURE_2D, bloomB_.texture());
            glUniform2f(p.blur.U("uStep"), 0.0f, 1.0f / static_cast<float>(bh));
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        stats_.drawCalls += 5;
    } else {
        bloom = 0.0f;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    Program& c = p.composite;
    glUseProgram(c.id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom > 0.0f ? bloomA_.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget_.texture());
    glUniform1i(c.U("uImage"), 0);
    glUniform1i(c.U("uBloom"), 1);
    glUniform1i(c.U("uGrade"), profile ? 1 : 0);
    if (profile) {
        glUniform1f(c.U("uExposure"), profile->exposure);
        glUniform1f(c.U("uContrast"), profile->contrast);
        glUniform1f(c.U("uSaturation"), profile->saturation);
        glUniform3fv(c.U("uFilter"), 1, glm::value_ptr(profile->colorFilter));
        glUniform1f(c.U("uBloomIntensity"), bloom);
        glUniform1f(c.U("uVignette"), profile->vignette);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

}  // namespace dustrun
