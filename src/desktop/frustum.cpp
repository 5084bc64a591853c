/*
 * Extracts six inward-facing planes from a matrix and rejects shapes lying wholly outside one of
 * them.
 */
#include "desktop/frustum.h"

namespace dustrun {

Frustum::Frustum(const Mat4& m) {
    // glm indexes columns first, so these gather rows. Clip-space x >= -w then reads dot(r3 + r0,
    // p) >= 0.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes_) {
        // SphereVisible compares against a radius, so plane distances must be in world units.
        float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::SphereVisible(const Vec3& c, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool Frustum::BoxVisible(const Vec3& lo, const Vec3& hi) const {
    for (const glm::vec4& p : planes_) {
        // The box corner furthest along the plane's normal.
        Vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (glm::dot(Vec3(p), far) + p.w < 0.0f) return false;
    }
    // May still be off screen, near a corner where planes meet.
    return true;
}

}  // namespace dustrun
