#include "platform/geometry/primitive_shapes.h"

#include <cmath>
#include <numbers>

namespace dustrun {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A square face of half-size 0.5 centred at `center`, spanned by u and v with cross(u, v) = normal.
void AddQuad(MeshData& m, Vec3 center, Vec3 u, Vec3 v, Vec3 normal) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({center - 0.5f * u - 0.5f * v, normal});
    m.vertices.push_back({center + 0.5f * u - 0.5f * v, normal});
    m.vertices.push_back({center + 0.5f * u + 0.5f * v, normal});
    m.vertices.push_back({center - 0.5f * u + 0.5f * v, normal});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// One point of a profile revolved about +y: radius, height and the normal in the r-y plane.
struct ProfilePoint {
    float radius;
    float y;
    float normalR;
    float normalY;
};

// Revolves a profile listed from bottom to top into a closed ring of quads.
void AddLathe(MeshData& m, const std::vector<ProfilePoint>& profile, int slices) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    const auto ring = static_cast<std::uint32_t>(slices + 1);  // the seam is duplicated
    for (const ProfilePoint& p : profile)
        for (int j = 0; j <= slices; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
            float c = std::cos(phi), s = std::sin(phi);
            m.vertices.push_back(
                {{p.radius * c, p.y, p.radius * s}, {p.normalR * c, p.normalY, p.normalR * s}});
        }
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (std::uint32_t j = 0; j + 1 < ring; ++j) {
            std::uint32_t a = base + i * ring + j, b = a + ring, c = b + 1, d = a + 1;
            // Skip the triangle that collapses at a pole.
            if (profile[i + 1].radius > 0.0f) m.indices.insert(m.indices.end(), {a, b, c});
            if (profile[i].radius > 0.0f) m.indices.insert(m.indices.end(), {a, c, d});
        }
}

// A flat disc of radius 0.5 at height y facing up (+1) or down (-1).
void AddDisc(MeshData& m, float y, float facing, int slices) {
    auto center = static_cast<std::uint32_t>(m.vertices.size());
    Vec3 normal(0, facing, 0);
    m.vertices.push_back({{0, y, 0}, normal});
    for (int j = 0; j <= slices; ++j) {
        float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
        m.vertices.push_back({{0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, normal});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
        std::uint32_t p = center + 1 + j, q = p + 1;
        if (facing > 0)
            m.indices.insert(m.indices.end(), {center, q, p});
        else
            m.indices.insert(m.indices.end(), {center, p, q});
    }
}

// Profile points of an arc of radius 0.5 centred at height cy, at angles t0..t1 (radians)
// measured from straight down.
void AddArc(std::vector<ProfilePoint>& out, float cy, float t0, float t1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float t = t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(steps);
        float r = std::sin(t), y = -std::cos(t);
        // Exact zeros at the poles keep their triangles out.
        if (i == 0 && t0 == 0.0f) r = 0.0f;
        if (i == steps && t1 == kPi) r = 0.0f;
        out.push_back({0.5f * r, cy + 0.5f * y, r, y});
    }
}

// A box of the given size centred at `center`, turned by `yaw` radians about +y.
void AddBox(MeshData& m, Vec3 center, Vec3 size, float yaw) {
    float c = std::cos(yaw), s = std::sin(yaw);
    auto turn = [&](Vec3 v) { return Vec3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z); };
    Vec3 x = turn(Vec3(size.x, 0, 0)), y(0, size.y, 0), z = turn(Vec3(0, 0, size.z));
    Vec3 nx = glm::normalize(x), ny(0, 1, 0), nz = glm::normalize(z);
    AddQuad(m, center + 0.5f * x, y, z, nx);
    AddQuad(m, center - 0.5f * x, z, y, -nx);
    AddQuad(m, center + 0.5f * y, z, x, ny);
    AddQuad(m, center - 0.5f * y, x, z, -ny);
    AddQuad(m, center + 0.5f * z, x, y, nz);
    AddQuad(m, center - 0.5f * z, y, x, -nz);
}

}  // namespace

MeshData BoxShape() {
    MeshData m;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    AddQuad(m, 0.5f * x, y, z, x);
    AddQuad(m, -0.5f * x, z, y, -x);
    AddQuad(m, 0.5f * y, z, x, y);
    AddQuad(m, -0.5f * y, x, z, -y);
    AddQuad(m, 0.5f * z, x, y, z);
    AddQuad(m, -0.5f * z, y, x, -z);
    return m;
}
MeshData SphereShape(int slices) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    AddArc(profile, 0.0f, 0.0f, kPi, slices / 2);
    AddLathe(m, profile, slices);
    return m;
}

MeshData CylinderShape(int slices) {
    MeshData m;
    AddLathe(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, slices);
    AddDisc(m, 0.5f, 1.0f, slices);
    AddDisc(m, -0.5f, -1.0f, slices);
    return m;
}

MeshData CapsuleShape(int slices) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    AddArc(profile, -0.5f, 0.0f, 0.5f * kPi, slices / 4);
    AddArc(profile, 0.5f, 0.5f * kPi, kPi, slices / 4);
    AddLathe(m, profile, slices);
    return m;
}

MeshData PlaneShape() {
    MeshData m;
    AddQuad(m, Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0));
    return m;
}

MeshData TyreShape(int slices) {
    MeshData m;
    // Inner sidewall to tread to inner sidewall, rounded at the shoulders.
    const float in = 0.33f;
    std::vector<ProfilePoint> profile = {
        {in, -0.5f, 0, -1},           {0.44f, -0.5f, 0, -1},
        {0.44f, -0.5f, 0.3f, -0.95f}, {0.485f, -0.46f, 0.7f, -0.7f},
        {0.5f, -0.38f, 1, 0},         {0.5f, 0.38f, 1, 0},
        {0.485f, 0.46f, 0.7f, 0.7f},  {0.44f, 0.5f, 0.3f, 0.95f},
        {0.44f, 0.5f, 0, 1},          {in, 0.5f, 0, 1}};
    AddLathe(m, profile, slices);
    return m;
}

MeshData RimShape(int slices) {
    MeshData m;
    // The barrel, then on each face a hub and five spokes out to the barrel.
    AddLathe(m, {{0.35f, -0.4f, 1, 0}, {0.35f, 0.4f, 1, 0}}, slices);
    for (float face : {-1.0f, 1.0f}) {
        float y = face * 0.32f;
        AddBox(m, Vec3(0, y, 0), Vec3(0.16f, 0.1f, 0.16f), 0.0f);
        for (int k = 0; k < 5; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / 5.0f;
            Vec3 mid(0.2f * std::sin(a), y, 0.2f * std::cos(a));
            AddBox(m, mid, Vec3(0.07f, 0.06f, 0.32f), a);
        }
    }
    return m;
}

MeshData ConeShape(int slices) {
    MeshData m;
    const float n = 1.0f / std::sqrt(1.25f);  // slope normal of a 0.5 radius, 1 tall cone
    AddLathe(m, {{0.5f, -0.5f, n, 0.5f * n}, {0.0f, 0.5f, n, 0.5f * n}}, slices);
    AddDisc(m, -0.5f, -1.0f, slices);
    return m;
}

}  // namespace dustrun
