#include "vehicle/wheel_effects.h"

#include "platform/audio/audio_source.h"
#include "platform/core/kept_heap.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/road_piece.h"
#include "platform/render/trail_renderer.h"

namespace dustrun {

Ref<SceneObject> WheelEffects::skidTrailsDetachedParent;
// The reference is linked into its target's list, which a kept heap copies: its own links go with
// that copy.
const bool kKeptParent = [] {
    KeptHeap::KeepGlobal(&WheelEffects::skidTrailsDetachedParent,
                         sizeof WheelEffects::skidTrailsDetachedParent);
    return true;
}();

namespace {
constexpr const char* kDetachedParentName = "Skid Trails - Detached";
constexpr float kDetachedTrailLifetime = 10.0f;  // game-seconds a finished trail stays
// Hard acceleration keeps the slip ratio below this; only a tyre spinning beyond it smokes.
constexpr float kGripSlip = 0.5f;         // forward slip ratio
constexpr float kFullSpin = 4.0f;         // m/s of rim over ground for the heaviest spin smoke
constexpr float kSlideStart = 1.5f;       // m/s sideways before a slide smokes
constexpr float kFullSlide = 8.5f;        // m/s sideways for the heaviest slide smoke
constexpr float kLowGroundSpeed = 1.0f;   // m/s, as the wheel model's slip reference
constexpr float kSpinWeight = 0.8f;       // share of the heaviest smoke a spinning tyre makes
constexpr float kStandstillShare = 0.5f;  // of that, at a standstill
constexpr float kFullSpeed = 15.0f;       // m/s from which spin smokes fully
constexpr float kDustPaler = 0.3f;        // share of white mixed into a loose road's colour
constexpr float kRutDarker = 0.6f;        // a rut in a loose road: its colour this much darker
}  // namespace

float WheelEffects::SmokeShare(const WheelHit& hit, Vec3 velocity) {
    const float along = std::max(std::fabs(glm::dot(velocity, hit.forwardDir)), kLowGroundSpeed);
    const float spin = std::fabs(hit.forwardSlip);
    // A spinning or locked tyre smokes less than one sliding sideways, and more with speed.
    const float spinning =
        kSpinWeight * Clamp01(spin - kGripSlip) * Clamp01(spin * along / kFullSpin) *
        (kStandstillShare + (1.0f - kStandstillShare) * Clamp01(along / kFullSpeed));
    const float sideways = std::fabs(glm::dot(velocity, hit.sidewaysDir));
    const float sliding = Clamp01((sideways - kSlideStart) / (kFullSlide - kSlideStart));
    return std::max(spinning, sliding);
}

void WheelEffects::Start() {
    if (!skidParticles)
        DebugLog::Write(" no particle system found on car to generate smoke particles");
    else
        skidParticles->Stop();
    m_Wheel = Find<Wheel>();
    body_ = object().FindInParents<RigidBody>();
    m_AudioSource = Find<AudioSource>();
    playingAudio_ = false;
    DetachedParent();
}

SceneObject* WheelEffects::DetachedParent() {
    // The reference outlives its scene; it reads null once the collector is gone.
    Ref<SceneObject>& parent = skidTrailsDetachedParent;
    if (!parent || &parent->scene() != &scene()) parent = scene().CreateObject(kDetachedParentName);
    return parent;
}

float WheelEffects::WheelRadius() const { return m_Wheel ? m_Wheel->radius : 0.0f; }

void WheelEffects::EmitTyreSmoke() {
    if (skidParticles) {
        // The tyre's contact point.
        skidParticles->transform().SetPosition(transform().position() -
                                               transform().up() * WheelRadius());
        WheelHit hit;
        float share = 1.0f;
        Vec3 tint(1.0f);
        if (m_Wheel && m_Wheel->GetGroundHit(hit)) {
            share = SmokeShare(hit, body_ ? body_->velocity() : Vec3(0.0f));
            const RoadPiece* ground =
                hit.collider ? hit.collider->object().Find<RoadPiece>() : nullptr;
            // Dust hangs lit in the air: a little paler than the road it rose from.
            if (ground && ground->loose)
                tint = glm::mix(ground->color, Vec3(1.0f), kDustPaler) /
                       glm::max(skidParticles->startColor, Vec3(0.05f));
        }
        skidParticles->EmitScaled(1, share, tint);
    }
    if (!skidding_) scene().StartRoutine(*this, StartSkidTrail());
}

Routine WheelEffects::StartSkidTrail() {
    skidding_ = true;
    skidTrail_ = scene().Clone(*SkidTrailTemplate, transform().position(), transform().rotation());
    while (!skidTrail_) co_await NextFrame();
    // Rubber on a sealed road; on dirt or gravel the tyre ploughs a darker rut of the road's
    // own colour instead of a black line.
    WheelHit hit;
    if (m_Wheel && m_Wheel->GetGroundHit(hit) && hit.collider)
        if (const RoadPiece* ground = hit.collider->object().Find<RoadPiece>();
            ground && ground->loose)
            if (auto* trail = skidTrail_->Find<TrailRenderer>())
                trail->color = ground->color * kRutDarker;
    skidTrail_->transform().SetParent(&transform());
    skidTrail_->transform().localPosition = Vec3(0.0f, -WheelRadius(), 0.0f);
}

void WheelEffects::EndSkidTrail() {
    if (!skidding_) return;
    skidding_ = false;
    if (!skidTrail_) return;  // the trail was destroyed meanwhile
    skidTrail_->transform().SetParent(&DetachedParent()->transform());
    scene().Destroy(skidTrail_, kDetachedTrailLifetime);
    skidTrail_ = nullptr;
}

void WheelEffects::PlayAudio() {
    if (m_AudioSource) m_AudioSource->Play();
    playingAudio_ = true;
}

void WheelEffects::StopAudio() {
    if (m_AudioSource) m_AudioSource->Stop();
    playingAudio_ = false;
}

}  // namespace dustrun
