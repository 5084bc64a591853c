/*
 * Simulates a pool of particles: Update ages and moves the live ones, then turns the emission rate
 * into whole spawns. Live particles fill the front of the pool, indices 0 to live_ - 1, and both
 * spawning and removal keep that range free of gaps. Play and Stop switch only the rate-driven
 * emission; Emit and EmitScaled spawn either way, and particles already in flight live out their
 * time. The pool is filled by Init or, failing that, by the first spawn.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/kept_heap.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/render/render_world.h"

namespace dustrun {

namespace {
constexpr int kMaxPool = 4096;
}

// Every preset but Custom overwrites the look and motion fields, so values set by hand survive
// Init only under Custom. The pool size, emission rate and playOnAwake are left as they are.
void ParticleEmitter::ApplyPreset(ParticlePreset p) {
    preset = p;
    switch (p) {
        case ParticlePreset::Custom:
            return;
        case ParticlePreset::TyreSmoke:  // grey-white billows that rise, spread and thin out
            lifetime = 1.3f, lifetimeRandom = 0.35f, startSpeed = 1.2f, speedRandom = 0.5f;
            spread = 60.0f, gravity = -0.35f, drag = 0.8f, startSize = 0.45f, endSize = 2.4f;
            startColor = Vec3(0.86f, 0.86f, 0.85f), endColor = Vec3(0.74f, 0.74f, 0.76f);
            startAlpha = 0.42f, endAlpha = 0.0f, additive = false, stretch = false;
            return;
        case ParticlePreset::Dirt:  // brown clods and dust thrown up and back, falling again
            lifetime = 1.3f, lifetimeRandom = 0.4f, startSpeed = 3.5f, speedRandom = 0.5f;
            spread = 35.0f, gravity = 6.0f, drag = 0.6f, startSize = 0.25f, endSize = 1.6f;
            startColor = Vec3(0.48f, 0.36f, 0.22f), endColor = Vec3(0.66f, 0.56f, 0.42f);
            startAlpha = 0.85f, endAlpha = 0.0f, additive = false, stretch = false;
            return;
        case ParticlePreset::Sparks:  // short bright streaks that fall
            lifetime = 0.45f, lifetimeRandom = 0.5f, startSpeed = 6.0f, speedRandom = 0.5f;
            spread = 70.0f, gravity = 9.81f, drag = 0.2f, startSize = 0.06f, endSize = 0.03f;
            startColor = Vec3(1.0f, 0.9f, 0.5f), endColor = Vec3(1.0f, 0.35f, 0.05f);
            startAlpha = 1.0f, endAlpha = 0.6f, additive = true, stretch = true;
            return;
        case ParticlePreset::ExhaustFlame:  // a quick orange-blue tongue out of the pipe
            lifetime = 0.16f, lifetimeRandom = 0.3f, startSpeed = 5.0f, speedRandom = 0.3f;
            spread = 8.0f, gravity = 0.0f, drag = 2.0f, startSize = 0.22f, endSize = 0.5f;
            startColor = Vec3(1.0f, 0.85f, 0.45f), endColor = Vec3(1.0f, 0.3f, 0.05f);
            startAlpha = 1.0f, endAlpha = 0.0f, additive = true, stretch = false;
            return;
        case ParticlePreset::WaterSplash:  // white spray thrown up that falls back
            lifetime = 1.0f, lifetimeRandom = 0.4f, startSpeed = 4.5f, speedRandom = 0.5f;
            spread = 30.0f, gravity = 9.0f, drag = 0.3f, startSize = 0.35f, endSize = 1.4f;
            startColor = Vec3(0.92f, 0.96f, 1.0f), endColor = Vec3(0.75f, 0.85f, 0.92f);
            startAlpha = 0.8f, endAlpha = 0.0f, additive = false, stretch = false;
            return;
    }
}

float ParticleEmitter::NextRandom() {
    // xorshift32: cheap, and a sequence of its own.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Init() {
    ApplyPreset(preset);
    EnsurePool();
}

namespace {
// Emitters take turns along one sequence of seeds, so a scene draws the same way each run; a kept
// copy of the simulation keeps where the sequence is.
std::uint32_t nextSeed = 0x9E3779B9u;
// The constant exists only so that its initialiser registers the seed once, at static
// initialisation.
const bool kKeptSeed = [] {
    KeptHeap::KeepGlobal(&nextSeed, sizeof nextSeed);
    return true;
}();
}  // namespace

void ParticleEmitter::EnsurePool() {
    if (!pool_.empty()) return;
    // The clamp is written back to the field: 0 becomes 1 and 10000 becomes 4096. At least one
    // slot must exist, or Spawn's modulo on a full pool would divide by zero.
    maxParticles = std::clamp(maxParticles, 1, kMaxPool);
    pool_.assign(static_cast<std::size_t>(maxParticles), Particle{});
    live_ = 0;
    oldest_ = 0;
    nextSeed = nextSeed * 1664525u + 1013904223u;
    // Setting the low bit keeps the state nonzero; xorshift would return 0 forever from a zero
    // state.
    rng_ = nextSeed | 1u;
}

void ParticleEmitter::Spawn(float scale, Vec3 tint) {
    EnsurePool();
    Particle* p;
    if (live_ < static_cast<int>(pool_.size())) {
        p = &pool_[static_cast<std::size_t>(live_++)];
    } else {
        // A full pool reuses its slots in turn instead of dropping the new particle: with 4 live,
        // oldest_ runs 0, 1, 2, 3, 0.
        p = &pool_[static_cast<std::size_t>(oldest_)];
        oldest_ = (oldest_ + 1) % live_;
    }
    const Transform& t = transform();
    // A direction in the cone around +y of the emitter.
    float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone instead of
    // crowding its axis. With spread 60, cosMax is 0.5, and a draw of 0.5 gives 0.75, about 41
    // degrees off the axis.
    float cosTheta = 1.0f - NextRandom() * (1.0f - cosMax);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = NextRandom() * 6.2831853f;
    Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Vec3 dir = t.rotation() * local;
    // Randomness only slows a particle: startSpeed 6 with speedRandom 0.5 gives speeds from just
    // above 3 up to 6.
    float speed = startSpeed * (1.0f - speedRandom * NextRandom());
    p->position = t.position();
    p->velocity = dir * speed;
    p->age = 0.0f;
    // A faint puff also thins out sooner.
    p->lifetime =
        std::max(0.01f, lifetime * (1.0f - lifetimeRandom * NextRandom()) * (0.5f + 0.5f * scale));
    p->spin = NextRandom();
    p->scale = scale;
    p->tint = tint;
}

void ParticleEmitter::Emit(int count) { EmitScaled(count, 1.0f, Vec3(1.0f)); }

void ParticleEmitter::EmitScaled(int count, float scale, Vec3 tint) {
    if (count <= 0) return;
    // Counts requested spawns, including those that overwrite a live particle in a full pool, so
    // it can exceed the pool size.
    emitted_ += count;
    lastEmitPosition_ = transform().position();
    for (int i = 0; i < count; ++i) Spawn(Clamp01(scale), tint);
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const Vec3 fall(0.0f, -gravity, 0.0f);
    // Clamped so that a long step stops a particle instead of reversing it: drag 2 with dt 0.6
    // would otherwise give -0.2.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // The index advances only past a survivor, because the particle swapped into slot i has not
    // been aged in this step yet.
    for (int i = 0; i < live_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Swap the last live particle in; the pool order does not matter.
            p = pool_[static_cast<std::size_t>(--live_)];
            // Keeps the reuse index inside the live range after it shrinks, and resets it when the
            // last particle dies.
            if (oldest_ >= live_) oldest_ = 0;
            continue;
        }
        p.velocity = p.velocity * keep + fall * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows the loop, so new particles start at age 0 and first move in the next step.
    // The fraction carries over: at rate 20 and dt 0.02 each step adds 0.4, and the third reaches
    // 1.2, spawns one and keeps 0.2.
    if (playing_ && rateOverTime > 0.0f) {
        rateCarry_ += rateOverTime * dt;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
    }
}

void ParticleEmitter::Update() { Simulate(scene().time().deltaTime); }

void ParticleEmitter::Play() { playing_ = true; }
void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::OnStartRunning() {
    if (playOnAwake) playing_ = true;
    scene().System<RenderWorld>().Add(this);
}

void ParticleEmitter::OnStopRunning() {
    // An emitter without playOnAwake therefore stays silent after a restart until Play is called.
    playing_ = false;
    scene().System<RenderWorld>().Remove(this);
}

void RegisterParticleTypes(TypeRegistry& r) {
    r.AddEnum<ParticlePreset>("ParticlePreset",
                              {{"custom", static_cast<int>(ParticlePreset::Custom)},
                               {"tyresmoke", static_cast<int>(ParticlePreset::TyreSmoke)},
                               {"dirt", static_cast<int>(ParticlePreset::Dirt)},
                               {"sparks", static_cast<int>(ParticlePreset::Sparks)},
                               {"flame", static_cast<int>(ParticlePreset::ExhaustFlame)},
                               {"splash", static_cast<int>(ParticlePreset::WaterSplash)}});
    r.AddComponentType<ParticleEmitter>("ParticleEmitter")
        .FIELDS_OF(ParticleEmitter, playOnAwake, preset, maxParticles, rateOverTime, lifetime,
                   lifetimeRandom, startSpeed, speedRandom, spread, gravity, drag, startSize,
                   endSize, startColor, endColor, startAlpha, endAlpha, additive, stretch)
        .VALUES_OF(ParticleEmitter, isPlaying, emittedCount, liveCount, lastEmitPosition)
        .METHODS_OF(ParticleEmitter, Play, Stop, Emit);
}

}  // namespace dustrun
