/*
 * Builds the low-poly trees, grass tufts and stones and owns the buffers their instances are drawn
 * from. Unit-sized spheres, cones and cylinders are placed and merged by Append into one mesh per
 * part, which becomes a GpuMesh in Init. The upload methods copy the terrain cache's lists into
 * the buffers, but only when the cache's flags say they changed. Init has to run before either
 * upload, because it creates the buffers.
 */
#include "desktop/passes/decoration_meshes.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "desktop/passes/render_frame.h"
#include "desktop/primitive_geometry.h"

namespace dustrun {
namespace {

// ---- meshes of the decoration, built from low-poly parts ----

void Append(MeshData& out, const MeshData& part, const Mat4& m) {
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    // Normals need the inverse transpose, since Place scales unevenly: a crown sphere is 5.2 wide
    // but 4.4 tall.
    glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
    for (const MeshVertex& v : part.vertices)
        out.vertices.push_back(
            {Vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal)});
    // Indices in a part count from its own first vertex, so they shift by what out already holds.
    for (std::uint32_t i : part.indices) out.indices.push_back(base + i);
}

// Diameter 1 about the origin. Rings have slices + 1 vertices, the last repeating the first at the
// seam, so 9 slices and 6 stacks give 70 vertices and 90 triangles. Triangles here, in LowCone and
// in LowCylinder wind alike, which lets one front-face setting serve them all.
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

// Radius 0.5 and height 1, without a base disc. Going up, the side runs 0.5 inwards for 1 of
// height, so its normal is 1 outwards and 0.5 up, divided by its length, sqrt(1.25). The tip is
// repeated per slice to give each its own normal.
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
    // The far tuft takes k = 0, 2 and 4, whose k % 3 is 0, 2 and 1, so it keeps all three blade
    // heights.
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

// glBufferData replaces the contents but keeps the buffer's name, so meshes attached to it in Init
// need no new setup.
void SendInstances(GLuint buffer, const std::vector<DecorationInstance>& list) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(DecorationInstance)),
                 list.data(), GL_DYNAMIC_DRAW);
}

}  // namespace

DecorationMeshes::~DecorationMeshes() {
    // glGenBuffers fills all four names together, so the first one answers for the rest.
    if (instanceBuffers[0]) glDeleteBuffers(4, instanceBuffers);
}

void DecorationMeshes::Init() {
    // Trees are 10 m tall at scale 1.
    MeshData crown, trunk;
    MeshData cone = LowCone(9), sphere = LowSphere(9, 6), cylinder = LowCylinder(6);
    // Shapes are 1 m tall before scaling, so this tier spans 1.9 m either side of 4.6, or 2.7 to
    // 6.5 m; the next starts at 5.0 and overlaps it.
    Append(crown, cone, Place({0, 4.6f, 0}, {3.6f, 3.8f, 3.6f}));
    Append(crown, cone, Place({0, 6.6f, 0}, {2.8f, 3.2f, 2.8f}));
    Append(crown, cone, Place({0, 8.4f, 0}, {1.8f, 2.6f, 1.8f}));
    Append(trunk, cylinder, Place({0, 2.5f, 0}, {0.4f, 5.0f, 0.4f}));
    treeParts[0] = GpuMesh(crown);
    treeParts[1] = GpuMesh(trunk);
    // Append only adds, so the pine parts must be emptied first.
    crown = MeshData();
    trunk = MeshData();
    Append(crown, sphere, Place({0, 6.3f, 0}, {5.2f, 4.4f, 5.2f}));
    Append(crown, sphere, Place({1.3f, 7.4f, 0.6f}, {3.6f, 3.2f, 3.6f}));
    Append(crown, sphere, Place({-1.2f, 5.7f, -0.9f}, {3.4f, 3.0f, 3.4f}));
    Append(trunk, cylinder, Place({0, 2.6f, 0}, {0.5f, 5.2f, 0.5f}));
    treeParts[2] = GpuMesh(crown);
    treeParts[3] = GpuMesh(trunk);
    tuft = GpuMesh(Tuft(false));
    farTuft = GpuMesh(Tuft(true));
    MeshData rock;
    // The stone spans -0.125 to 0.425 m, so its bottom lies below its origin.
    Append(rock, LowSphere(6, 3), Place({0, 0.15f, 0}, {1.0f, 0.55f, 0.8f}));
    stone = GpuMesh(rock);
    rock = MeshData();
    Append(rock, LowSphere(4, 2), Place({0, 0.15f, 0}, {1.0f, 0.55f, 0.8f}));
    farStone = GpuMesh(rock);

    if (!instanceBuffers[0]) glGenBuffers(4, instanceBuffers);
    // Crown and trunk of a tree share one list. Tufts and stones are not attached here:
    // DecorationPass names their buffer at each draw, to split one list between near and far
    // meshes.
    treeParts[0].AttachInstances(instanceBuffers[0]);
    treeParts[1].AttachInstances(instanceBuffers[0]);
    treeParts[2].AttachInstances(instanceBuffers[1]);
    treeParts[3].AttachInstances(instanceBuffers[1]);
}

void DecorationMeshes::UploadTrees(TerrainCache& tc) {
    if (!tc.uploadTrees) return;
    for (int k = 0; k < 2; ++k) SendInstances(instanceBuffers[k], tc.treeLists[k]);
    tc.uploadTrees = false;
}

void DecorationMeshes::UploadDetail(TerrainCache& tc) {
    if (!tc.uploadDetail) return;
    SendInstances(instanceBuffers[2], tc.tufts);
    SendInstances(instanceBuffers[3], tc.stones);
    tc.uploadDetail = false;
}

}  // namespace dustrun
