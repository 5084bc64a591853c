/*
 * Builds three perpendicular unit axes with two cross products and converts them to a quaternion.
 */
#include "ai/look_rotation.h"

namespace dustrun {

Quat LookRotation(const Vec3& direction) {
    float len = glm::length(direction);
    if (len < 1e-5f) return Quat(1, 0, 0, 0);
    Vec3 forward = direction / len;
    Vec3 right = glm::cross(Vec3(0, 1, 0), forward);
    float rightLen = glm::length(right);
    // Straight up or down is parallel to world up, leaving no length to divide by.
    right = rightLen < 1e-5f ? Vec3(1, 0, 0) : right / rightLen;
    Vec3 up = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, up, forward));
}

}  // namespace dustrun
