#pragma once
// A particle source: camera-facing particles with a lifetime, a start speed in a cone around
// the emitter's up (+y), gravity, drag, and size and colour that change over their life. The
// particles live in a pool sized once (maxParticles) when the emitter wakes: emitting and
// updating allocate nothing, and when the pool is full the oldest particle is reused.
//
// A preset other than Custom sets every look field (lifetime, speed, spread, gravity, drag,
// sizes, colours, blending) when the emitter wakes; maxParticles and rateOverTime stay the
// designer's. Particles move in world space: a moving emitter leaves them behind.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class TypeRegistry;

enum class ParticlePreset { Custom, TyreSmoke, Dirt, Sparks, ExhaustFlame, WaterSplash };

struct Particle {
    Vec3 position{0.0f};    // world, m
    Vec3 velocity{0.0f};    // world, m/s
    float age = 0.0f;       // s since emission
    float lifetime = 1.0f;  // s
    float spin = 0.0f;      // 0..1, a per-particle random used for rotation and variation
    float scale = 1.0f;     // share of the emitter's size and opacity, 0..1
    Vec3 tint{1.0f};        // multiplies the emitter's colour, RGB
};

class ParticleEmitter : public Component {
  public:
    // ---- designer ----
    bool playOnAwake = true;  // starts playing when enabled
    ParticlePreset preset = ParticlePreset::Custom;
    int maxParticles = 64;        // pool size, 1..4096
    float rateOverTime = 0.0f;    // particles per game-second while playing
    float lifetime = 1.5f;        // s
    float lifetimeRandom = 0.3f;  // share of the lifetime that varies, 0..1
    float startSpeed = 2.0f;      // m/s along the emitter's up, spread into the cone
    float speedRandom = 0.3f;     // share of the speed that varies, 0..1
    float spread = 25.0f;         // half-angle of the emission cone, degrees
    float gravity = 0.0f;         // m/s^2 downward (+ falls, - rises)
    float drag = 0.0f;            // share of the velocity lost per second
    float startSize = 0.3f;       // m across at birth
    float endSize = 1.0f;         // m across at death
    Vec3 startColor{1.0f};        // RGB 0..1
    Vec3 endColor{1.0f};          // RGB 0..1
    float startAlpha = 1.0f;      // 0..1
    float endAlpha = 0.0f;        // 0..1
    bool additive = false;        // adds light (flames, sparks) instead of blending over
    bool stretch = false;         // drawn stretched along the velocity (sparks)

    // Emits now, playing or not (a stopped emitter still takes explicit bursts).
    void Emit(int count);
    // Emits particles smaller, fainter and shorter-lived by `scale` (0..1), tinted by `tint`:
    // one emitter shows light and heavy smoke, or dust in the colour of the ground.
    void EmitScaled(int count, float scale, Vec3 tint);
    void Play();
    void Stop();

    bool isPlaying() const { return playing_; }
    int emittedCount() const { return emitted_; }  // particles emitted since creation
    // World position of the most recent emission, m.
    Vec3 lastEmitPosition() const { return lastEmitPosition_; }
    int liveCount() const { return live_; }
    // The live particles, the first liveCount() of the pool.
    const Particle* particles() const { return pool_.data(); }
    // 0 at birth .. 1 at death.
    static float LifeFraction(const Particle& p) {
        return p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
    }

    // Copies a preset's look into the fields (see the header comment).
    void ApplyPreset(ParticlePreset preset);
    // Advances every particle by dt game-seconds and emits by rate while playing.
    void Simulate(float dt);

    void Init() override;
    void OnStartRunning() override;
    void OnStopRunning() override;
    void Update() override;

  private:
    void Spawn(float scale, Vec3 tint);
    void EnsurePool();  // sizes the pool once, on waking or the first emission

    bool playing_ = false;
    int emitted_ = 0;
    Vec3 lastEmitPosition_{0.0f};
    std::vector<Particle> pool_;
    int live_ = 0;
    int oldest_ = 0;          // next slot to reuse when the pool is full
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
    std::uint32_t rng_ = 1;   // own sequence: drawing never disturbs the game's randomness
    float NextRandom();       // 0..1
};

// ParticleEmitter and the ParticlePreset names.
void RegisterParticleTypes(TypeRegistry& registry);

}  // namespace dustrun
