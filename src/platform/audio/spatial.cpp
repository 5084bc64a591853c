/*
 * Turns distance, direction and velocity into gains and a playback rate. The functions keep no
 * state, so they can be called in any order.
 */
#include "platform/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace dustrun {

float DistanceGain(float distance, float minDistance, float maxDistance) {
    minDistance = std::max(minDistance, 1e-3f);
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    // With a minimum of 1 and a maximum of 5 the floor is 0.2, so a distance of 2 gives (0.5 -
    // 0.2) / 0.8 = 0.375.
    float floor = minDistance / maxDistance;
    return (minDistance / distance - floor) / (1.0f - floor);
}

StereoGain Balance(const Vec3& toSource, const Vec3& listenerRight) {
    float len = glm::length(toSource);
    if (len < 1e-4f) return {};
    float pan = std::clamp(glm::dot(toSource / len, listenerRight), -1.0f, 1.0f);
    return {std::min(1.0f, 1.0f - pan), std::min(1.0f, 1.0f + pan)};
}

float DopplerFactor(const Vec3& sourcePos, const Vec3& sourceVel, const Vec3& listenerPos,
                    const Vec3& listenerVel, float level) {
    Vec3 d = listenerPos - sourcePos;
    float len = glm::length(d);
    if (level <= 0.0f || len < 1e-4f) return 1.0f;
    Vec3 u = d / len;  // from the source toward the listener
    const float cap = 0.5f * kSpeedOfSound;
    float sourceCloses = std::clamp(glm::dot(sourceVel, u) * level, -cap, cap);
    // u points toward the listener, so a listener moving along it recedes, hence the minus. The
    // caps keep the returned factor between 1/3 and 3.
    float listenerCloses = std::clamp(-glm::dot(listenerVel, u) * level, -cap, cap);
    return (kSpeedOfSound + listenerCloses) / (kSpeedOfSound - sourceCloses);
}

}  // namespace dustrun
