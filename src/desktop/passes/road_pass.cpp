/*
 * Turns road centrelines and trail points into flat triangle strips that share one interleaved
 * vertex layout and one lit program, with uKind telling the surfaces apart. Each pass collects
 * vertices in a CPU vector, notes a first/count range per road or trail, sends the vector whole,
 * then issues one draw call per range. Roads are rebuilt only while c.roadsBuilt is false, so on
 * other frames Draw relies on the stored ranges and buffer; trails go through the whole path on
 * each Draw. A RibbonBuffer needs Init before Send or Bind.
 */
#include "desktop/passes/road_pass.h"

#include <array>
#include <glm/geometric.hpp>

#include "desktop/passes/render_context.h"
#include "platform/render/render_world.h"
#include "platform/render/road_ribbon.h"
#include "platform/render/terrain.h"
#include "platform/render/trail_renderer.h"

namespace dustrun {
namespace {
// The attribute offsets in Init, both push lambdas and the vertex counts of the ranges depend on
// this number, so they change together.
constexpr int kRibbonFloats = 10;    // per vertex
constexpr float kTrailLift = 0.05f;  // m: above the road ribbon, which is above the ground
}  // namespace

// Needs the GL context still current; names left at zero by a missing Init are skipped.
RibbonBuffer::~RibbonBuffer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (array_) glDeleteVertexArrays(1, &array_);
}

// A repeated call returns early instead of leaking the first pair of names. Each attribute pointer
// records the buffer bound at that moment, so the buffer is bound first; Send can later replace
// its storage without setting the attributes again.
void RibbonBuffer::Init() {
    if (array_) return;
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = kRibbonFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

// Replaces the whole contents, so ranges from an earlier send no longer apply.
void RibbonBuffer::Send(const std::vector<float>& vertices, GLenum usage) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), usage);
}

// ---- roads ----

bool RoadPass::Init(RenderContext&, std::string&) {
    ribbons_.Init();
    return true;
}

bool RoadPass::Wanted(const RenderContext&, const FrameState& f) const {
    return !f.world->roads().empty();
}

// The keys are plain pointers into the old scene and must not outlive it. Empty ranges only make
// Draw skip roads; the rebuild itself hangs on c.roadsBuilt.
void RoadPass::Forget() { ranges_.clear(); }

// Lays four points across the road at each centreline point and joins neighbouring rows with three
// quads, 18 vertices per segment: a line of 5 points gives 4 segments and 72 vertices.
void RoadPass::Build(const RenderContext& c, const FrameState& f) {
    vertices_.clear();
    ranges_.clear();
    const Terrain* terrain = c.terrain ? c.terrain->terrain : nullptr;
    for (const RoadRibbon* road : f.world->roads()) {
        std::vector<Vec3> line = road->Centreline();
        // No segment to draw; without an entry in ranges_, Draw passes over this road.
        if (line.size() < 2) continue;
        int first = static_cast<int>(vertices_.size() / kRibbonFloats);
        float half = road->width * 0.5f, outer = half + road->vergeWidth;
        // A 6 m road with 1 m verges gives -4, -3, 3, 4.
        const float across[4] = {-outer, -half, half, outer};
        std::vector<std::array<Vec3, 4>> rows(line.size());
        std::vector<float> along(line.size(), 0.0f);
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A closed line is taken to repeat its first point at the end, so the wrap skips that
            // duplicate: with 5 points, point 0 looks back to 3 and point 4 looks on to 1. Both
            // ends then get the same direction and the seam closes.
            std::size_t prev = i > 0 ? i - 1 : (road->closed ? line.size() - 2 : 0);
            std::size_t next = i + 1 < line.size() ? i + 1 : (road->closed ? 1 : i);
            Vec3 dir = line[next] - line[prev];
            // Flattened so that the side vector is level and of unit length. Coinciding neighbours
            // would leave nothing to normalise, hence the fixed fallback direction.
            dir.y = 0.0f;
            dir = glm::dot(dir, dir) > 1e-8f ? glm::normalize(dir) : Vec3(0, 0, 1);
            Vec3 side = glm::cross(Vec3(0, 1, 0), dir);
            if (i > 0) along[i] = along[i - 1] + glm::distance(line[i], line[i - 1]);
            for (int k = 0; k < 4; ++k) {
                Vec3 p = line[i] + side * across[k];
                // Each of the four points takes its own ground height, so the ribbon tilts with a
                // cross slope; without a terrain the centreline's height stays, with no lift.
                p.y = terrain ? terrain->SampleHeight(p) + road->lift : p.y;
                rows[i][static_cast<std::size_t>(k)] = p;
            }
        }
        auto push = [&](const Vec3& p, float a, float v, float alpha) {
            Vec3 n(0, 1, 0);
            if (terrain) n = terrain->SampleNormal(p);
            // Across is stored relative to the half width: -1 and 1 are the road's edges, and the
            // verges reach beyond them.
            vertices_.insert(vertices_.end(),
                             {p.x, p.y, p.z, n.x, n.y, n.z, a / half, v, alpha, 0.0f});
        };
        // Three strips across: verge, road, verge; the verges fade out at their outer edge.
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                auto ks = static_cast<std::size_t>(k);
                float a0 = across[k], a1 = across[k + 1];
                float al0 = k == 0 ? 0.0f : 1.0f, al1 = k == 2 ? 0.0f : 1.0f;
                const Vec3 &p00 = rows[i][ks], &p01 = rows[i][ks + 1];
                const Vec3 &p10 = rows[i + 1][ks], &p11 = rows[i + 1][ks + 1];
                // Two triangles sharing the diagonal p01 to p10.
                push(p00, a0, along[i], al0);
                push(p10, a0, along[i + 1], al0);
                push(p01, a1, along[i], al1);
                push(p01, a1, along[i], al1);
                push(p10, a0, along[i + 1], al0);
                push(p11, a1, along[i + 1], al1);
            }
        ranges_[road] = {first, static_cast<int>(vertices_.size() / kRibbonFloats) - first};
    }
    ribbons_.Send(vertices_, GL_STATIC_DRAW);
}

void RoadPass::Draw(RenderContext& c, FrameState& f) {
    // The flag also tells the terrain culling that the roads are in place: while it is false and
    // there are roads, the decoration is scattered again.
    if (!c.roadsBuilt) {
        c.roadsBuilt = true;
        ++c.stats.firstUses;
        Build(c, f);
    }
    SceneProgram* p = c.UseLit(LitProgram::Ribbon, f);
    // Left before any GL state is changed, so there is nothing to restore.
    if (!p) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the ribbon towards the viewer in depth, so it wins over the ground it
    // lies on.
    glPolygonOffset(-1.0f, -2.0f);
    ribbons_.Bind();
    for (const RoadRibbon* road : f.world->roads()) {
        auto it = ranges_.find(road);
        if (it == ranges_.end()) continue;
        glUniform1i(p->U("uKind"), road->surface == RoadSurface::Asphalt ? 0 : 1);
        p->SetVec3("uColor", Vec3(0.62f, 0.5f, 0.36f));
        glUniform1f(p->U("uHalfWidth"), road->width * 0.5f);
        glDrawArrays(GL_TRIANGLES, it->second.first, it->second.second);
        ++c.stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// ---- skid marks ----

bool TrailPass::Init(RenderContext&, std::string&) {
    ribbons_.Init();
    return true;
}

// Emits six vertices per pair of neighbouring points, so a trail of 5 points gives 24. Clearing
// the vectors keeps their capacity for the next frame.
void TrailPass::Draw(RenderContext& c, FrameState& f) {
    std::vector<float>& v = vertices_;
    v.clear();
    ranges_.clear();
    for (const TrailRenderer* t : f.world->trails()) {
        if (t->pointCount() < 2) continue;
        int first = static_cast<int>(v.size() / kRibbonFloats);
        float along = 0.0f;
        // side is -1 or 1 and serves twice: it picks the edge of the mark and is stored as the
        // across coordinate. The normal is straight up whatever the slope.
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
        ranges_.push_back({t, first, static_cast<int>(v.size() / kRibbonFloats) - first});
    }
    // Nothing to show: leaves before the upload and the program switch.
    if (ranges_.empty()) return;
    ribbons_.Send(v, GL_STREAM_DRAW);
    SceneProgram* p = c.UseLit(LitProgram::Ribbon, f);
    if (!p) return;
    glUniform1i(p->U("uKind"), 2);
    // Uniforms persist in a program, and the roads set their own half width in this one.
    glUniform1f(p->U("uHalfWidth"), 1.0f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Marks are tested against depth but do not write it, so they cannot hide what is drawn after
    // them.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Twice the roads' offset, so marks stay in front of the road they cross.
    glPolygonOffset(-2.0f, -4.0f);
    ribbons_.Bind();
    for (const Range& r : ranges_) {
        p->SetVec3("uColor", r.trail->color);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
        ++c.stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth clears obey this mask too, so leaving it off would keep a later clear from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace dustrun
