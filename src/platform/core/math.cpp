/*
 * Scalar, angle and rotation helpers that work from their arguments alone, and a seedable random
 * generator that carries four state words between calls. Results are clamped or wrapped where
 * rounding could carry them out of range. The generator's public draws go through Next, so an
 * added or dropped draw shifts the ones after it.
 */
#include "platform/core/math.h"

#include <stb/stb_perlin.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dustrun {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

// Floor, not truncation, makes negative input wrap upwards: -90 with length 360 gives -90 + 360 =
// 270. A tiny negative t can round to length itself, which ToEulerDegrees folds to 0.
float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN.
    float c = Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Round(float v) { return std::nearbyint(v); }  // default FE_TONEAREST: halves to even
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
int TruncToInt(float v) { return static_cast<int>(std::trunc(v)); }

float RoundTo2Decimals(float v) {
    // Decide on the shortest decimal text of the float, so 0.125f rounds as the decimal 0.125.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    double d = std::strtod(buf, nullptr) * 100.0;
    double r = std::nearbyint(d);
    // A tie within 1e-7 goes to the even hundredth: 0.375 gives 37.5, floor 37 is odd, so 38 and
    // 0.38. For -0.125 the floor is -13, odd, so -12 and -0.12.
    if (std::fabs(std::fabs(d - std::trunc(d)) - 0.5) < 1e-7) {
        double lower = std::floor(d);
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    return static_cast<float>(r / 100.0);
}

float PerlinNoise(float x, float y) {
    // stb's noise lies in about [-1, 1]; map it into [0, 1].
    float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
    return Clamp01(n * 0.5f + 0.5f);
}

Quat EulerDegrees(const Vec3& d) {
    Vec3 r = glm::radians(d);
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of y * x * z.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near straight up or down yaw and roll turn about the same axis, so roll is set to 0 and yaw
    // takes the whole turn.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 e = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) e[i] = Repeat(e[i], 360.0f);
    for (int i = 0; i < 3; ++i)
        if (e[i] >= 360.0f) e[i] -= 360.0f;
    return e;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// xoshiro256** seeded through splitmix64: fast, small and the same everywhere.
void Random::Seed(std::uint64_t seed) {
    // The mixing is one to one and the counter moves on for each word, so the four words differ.
    // The state is therefore not all zero, which Next could not leave.
    for (auto& s : state_) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s = z ^ (z >> 31);
    }
}

static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t Random::Next() {
    std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not move.
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24, just under 1.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace dustrun
