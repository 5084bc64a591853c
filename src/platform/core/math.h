#pragma once
// Small maths helpers shared by the game's components.
#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dustrun {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
// t is clamped to [0, 1].
float Lerp(float a, float b, float t);
// 0 when a == b; clamped to [0, 1].
float InverseLerp(float a, float b, float v);
// Wraps t into [0, length].
float Repeat(float t, float length);
// +1 for x >= 0, else -1.
float Sign(float x);
// Unsigned angle between two vectors in degrees, 0 to 180 (0 when either is zero).
float Angle(const Vec3& a, const Vec3& b);
float MoveTowards(float current, float target, float maxDelta);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
float Round(float v);
// Rounded up, and truncated toward zero.
int CeilToInt(float v);
int TruncToInt(float v);
// Two decimals, halves to even (on the decimal value as written, 0.125 -> 0.12).
float RoundTo2Decimals(float v);

// 2-D Perlin noise with values in [0, 1].
float PerlinNoise(float x, float y);

// Euler angles in degrees (applied z, then x, then y: roll, pitch, yaw) to a rotation and back.
Quat EulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& q);
// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, const Vec3& axis);

constexpr float kMphPerMetrePerSecond = 2.2369363f;

// A seedable random source: one seed makes a whole headless session reproducible.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    // Uniform integer over [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform float over [min, max].
    float Range(float min, float max);
    // Uniform float over [0, 1].
    float Value();
    // The whole state, so a recorded run can start a level from the very same sequence.
    using State = std::array<std::uint64_t, 4>;
    State state() const { return {state_[0], state_[1], state_[2], state_[3]}; }
    void SetState(const State& s) {
        for (int i = 0; i < 4; ++i) state_[i] = s[static_cast<std::size_t>(i)];
    }

  private:
    std::uint64_t Next();
    std::uint64_t state_[4];
};

}  // namespace dustrun
