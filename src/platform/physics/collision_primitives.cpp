#include "platform/physics/collision_primitives.h"

#include <cmath>
#include <numbers>

namespace dustrun {

namespace {

constexpr int kSegments = 16;  // around a round primitive
constexpr int kRings = 8;      // pole to pole of a sphere

void Box(CollisionMesh& m) {
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(
            Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto& f : faces)
        m.triangles.insert(m.triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
}

// A surface of revolution about y from a profile of (radius, height) points, bottom to top.
void Lathe(CollisionMesh& m, const std::vector<Vec2>& profile) {
    int rows = static_cast<int>(profile.size());
    for (const Vec2& p : profile)
        for (int s = 0; s < kSegments; ++s) {
            float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            m.vertices.push_back(Vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)));
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < kSegments; ++s) {
            int a = r * kSegments + s, b = r * kSegments + (s + 1) % kSegments;
            int c = a + kSegments, d = b + kSegments;
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    // Caps close the ends that do not shrink to a point.
    auto cap = [&](int row, float y, bool up) {
        int centre = static_cast<int>(m.vertices.size());
        m.vertices.push_back(Vec3(0, y, 0));
        for (int s = 0; s < kSegments; ++s) {
            int a = row * kSegments + s, b = row * kSegments + (s + 1) % kSegments;
            if (up)
                m.triangles.insert(m.triangles.end(), {centre, b, a});
            else
                m.triangles.insert(m.triangles.end(), {centre, a, b});
        }
    };
    if (profile.front().x > 0) cap(0, profile.front().y, false);
    if (profile.back().x > 0) cap(rows - 1, profile.back().y, true);
}

std::vector<Vec2> RoundProfile(float radius, float halfStraight) {
    std::vector<Vec2> p;
    for (int i = 0; i <= kRings; ++i) {
        float a = std::numbers::pi_v<float> * (static_cast<float>(i) / kRings - 0.5f);
        float y = radius * std::sin(a) + (i < kRings / 2   ? -halfStraight
                                          : i > kRings / 2 ? halfStraight
                                                           : 0);
        p.push_back(Vec2(radius * std::cos(a), y));
        if (i == kRings / 2 && halfStraight > 0) {
            p.back().y = -halfStraight;
            p.push_back(Vec2(radius, halfStraight));
        }
    }
    return p;
}

}  // namespace

bool MakeCollisionPrimitive(std::string_view name, CollisionMesh& out) {
    out = {};
    if (name == "box" || name == "cube") {
        Box(out);
    } else if (name == "cylinder") {
        Lathe(out, {Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f)});
    } else if (name == "sphere") {
        Lathe(out, RoundProfile(0.5f, 0.0f));
    } else if (name == "capsule") {
        Lathe(out, RoundProfile(0.5f, 0.5f));
    } else if (name == "plane") {
        out.vertices = {Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f),
                        Vec3(-0.5f, 0, 0.5f)};
        out.triangles = {0, 2, 1, 0, 3, 2};
    } else if (name == "quad") {
        out.vertices = {Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0),
                        Vec3(-0.5f, 0.5f, 0)};
        out.triangles = {0, 2, 1, 0, 3, 2};
    } else {
        return false;
    }
    return true;
}

}  // namespace dustrun
