#include "vehicle/wheel_effects.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/wheel.h"
#include "platform/render/particle_emitter.h"

namespace dustrun {

Ref<SceneObject> WheelEffects::skidTrailsDetachedParent;

namespace {
constexpr const char* kDetachedParentName = "Skid Trails - Detached";
constexpr float kDetachedTrailLifetime = 10.0f;  // game-seconds a finished trail stays
}  // namespace

void WheelEffects::Start() {
    if (!skidParticles)
        DebugLog::Write(" no particle system found on car to generate smoke particles");
    else
        skidParticles->Stop();
    m_Wheel = Find<Wheel>();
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
        skidParticles->Emit(1);
    }
    if (!skidding_) scene().StartRoutine(*this, StartSkidTrail());
}

Routine WheelEffects::StartSkidTrail() {
    skidding_ = true;
    skidTrail_ = scene().Clone(*SkidTrailTemplate, transform().position(), transform().rotation());
    while (!skidTrail_) co_await NextFrame();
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
