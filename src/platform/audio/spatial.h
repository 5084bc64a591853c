#pragma once
// How a positioned source is heard from the listener: loudness by distance, left-right balance
// and the Doppler shift. Pure functions, so the rules are easy to test.
#include "platform/core/math.h"

namespace dustrun {

inline constexpr float kSpeedOfSound = 343.0f;  // m/s

// Gain by distance: 1 within `minDistance`, falling as minDistance / d (inverse distance) and
// shifted down so that it reaches exactly 0 at `maxDistance` and stays 0 beyond.
float DistanceGain(float distance, float minDistance, float maxDistance);

// Left and right gains for a source in the given direction from the listener: 1 and 1 straight
// ahead or behind, 0 and 1 hard right (balance, not equal power: a centred 3-D source is as loud
// as a 2-D one).
struct StereoGain {
    float left = 1.0f, right = 1.0f;
};
StereoGain Balance(const Vec3& toSource, const Vec3& listenerRight);

// Playback-rate factor of the Doppler shift for a source and listener moving with the given
// velocities (m/s); `level` scales both velocities (0 none, 1 natural). Closing speeds are held
// under half the speed of sound, so a teleport cannot send the pitch wild.
float DopplerFactor(const Vec3& sourcePos, const Vec3& sourceVel, const Vec3& listenerPos,
                    const Vec3& listenerVel, float level);

}  // namespace dustrun
