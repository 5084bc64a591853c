/*
 * Fades a car's engine sound in and out of existence by camera distance and mixes it from the
 * car's revs and throttle. Each Update first decides whether the sources should exist, creating or
 * destroying them through StartSound and StopSound, and then writes pitch, volume and doppler to
 * the live ones. The m_StartedSound flag ties the two halves together: the source references are
 * used only while it is set.
 */
#include "vehicle/car_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "vehicle/car_controller.h"

namespace dustrun {
namespace {

// Ease-out curve that keeps 0 and 1 but lifts the middle: 0.5 becomes 0.75. Two halves of a
// cross-fade therefore sum to 1.5 midway.
float Bend(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }

}  // namespace

float CarAudio::EnginePitch(float revs, float lowPitchMin, float lowPitchMax) {
    return std::min(lowPitchMax, (1.0f - revs) * lowPitchMin + revs * lowPitchMax);
}

// At revs 0.5 and full throttle, high and low are both 0.5 and bend to 0.75, while dec is 0: both
// accel clips play at 0.75 and both decel clips are silent.
CarAudio::Volumes CarAudio::FourChannelVolumes(float revs, float accelInput) {
    float acc = std::fabs(accelInput);
    float dec = 1.0f - acc;
    float high = InverseLerp(0.2f, 0.8f, revs);
    float low = 1.0f - high;
    acc = Bend(acc);
    dec = Bend(dec);
    high = Bend(high);
    low = Bend(low);
    return {low * acc, low * dec, high * acc, high * dec};
}

void CarAudio::Update() {
    // The main camera is the one drawn; with none, nobody is listening.
    auto* render = scene().FindSystem<RenderWorld>();
    const Camera* cam = render ? render->activeCamera() : nullptr;
    bool inRange = false;
    if (cam) {
        Vec3 d = cam->transform().position() - transform().position();
        // Squared lengths spare a square root. The test is strict, so a rolloff distance of 0 is
        // never in range.
        inRange = glm::dot(d, d) < maxRolloffDistance * maxRolloffDistance;
    }
    if (m_StartedSound && !inRange) StopSound();
    if (!m_StartedSound && inRange) StartSound();
    if (!m_StartedSound) return;

    float revs = m_CarController->Revs();
    float pitch = EnginePitch(revs, lowPitchMin, lowPitchMax);
    float doppler = useDoppler ? dopplerLevel : 0.0f;
    if (engineSoundStyle == EngineAudioOptions::Simple) {
        m_HighAccel->pitch = pitch * pitchMultiplier * highPitchMultiplier;
        m_HighAccel->dopplerLevel = doppler;
        m_HighAccel->volume = 1.0f;
        return;
    }
    // With the default settings, revs of 0.5 give a pitch of 3.5: the low clips play at 3.5, the
    // high ones at 0.875.
    m_LowAccel->pitch = m_LowDecel->pitch = pitch * pitchMultiplier;
    m_HighAccel->pitch = m_HighDecel->pitch = pitch * highPitchMultiplier * pitchMultiplier;
    Volumes v = FourChannelVolumes(revs, m_CarController->AccelInput());
    m_LowAccel->volume = v.lowAccel;
    m_LowDecel->volume = v.lowDecel;
    m_HighAccel->volume = v.highAccel;
    m_HighDecel->volume = v.highDecel;
    for (AudioSource* s : {m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel})
        s->dopplerLevel = doppler;
}

void CarAudio::StartSound() {
    m_HighAccel = SetUpSource(highAccelClip);
    if (engineSoundStyle == EngineAudioOptions::FourChannel) {
        m_LowAccel = SetUpSource(lowAccelClip);
        m_LowDecel = SetUpSource(lowDecelClip);
        m_HighDecel = SetUpSource(highDecelClip);
    }
    m_StartedSound = true;
}

// Only the sources made here go: a crash or backfire source on the same object stays usable.
void CarAudio::StopSound() {
    for (Ref<AudioSource>* s : {&m_LowAccel, &m_LowDecel, &m_HighAccel, &m_HighDecel}) {
        // In the simple style three of the four are null.
        if (*s) scene().Destroy(*s);
        *s = nullptr;
    }
    m_StartedSound = false;
}

// The caller must store the result in one of the four members, or StopSound cannot find it.
AudioSource* CarAudio::SetUpSource(const ClipName& clip) {
    auto* s = object().Add<AudioSource>();
    s->clip = clip;
    // Silent until Update sets the mix, later in the same call.
    s->volume = 0.0f;
    s->loop = true;
    s->spatialBlend = 1.0f;  // heard from where the car is
    // A random start point keeps cars sharing a clip from sounding in step.
    s->SetTime(engine().random().Range(0.0f, s->clipLength()));
    s->Play();
    s->minDistance = 5.0f;
    // Read once here: a later change reaches a live source only after a restart.
    s->maxDistance = maxRolloffDistance;
    s->dopplerLevel = 0.0f;
    return s;
}

void RegisterCarAudio(TypeRegistry& r) {
    // These numbers must match the enumerators' values.
    r.AddEnum<EngineAudioOptions>("EngineAudioOptions", {{"Simple", 0}, {"FourChannel", 1}});
    using A = CarAudio;
    r.AddComponentType<A>("CarAudio")
        .FIELDS_OF(A, engineSoundStyle, lowAccelClip, lowDecelClip, highAccelClip, highDecelClip)
        .FIELD_OF(A, pitchMultiplier, {0.0, 10.0})
        .FIELD_OF(A, lowPitchMin, {0.0, 16.0})
        .FIELD_OF(A, lowPitchMax, {0.0, 16.0})
        .FIELD_OF(A, highPitchMultiplier, {0.0, 10.0})
        .FIELD_OF(A, maxRolloffDistance, {0.0, 1e5})  // m
        .FIELD_OF(A, dopplerLevel, {0.0, 5.0})
        .FIELD_OF(A, useDoppler)
        .FIELD_OF(A, m_CarController)
        .Required("the car whose revs and throttle the sound follows")
        .VALUES_OF(A, m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel, m_StartedSound);
}

}  // namespace dustrun
