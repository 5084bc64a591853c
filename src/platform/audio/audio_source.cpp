/*
 * Keeps each source's play state on the game thread; nothing here touches the mixer directly.
 * Play, SetTime and Stop only change flags and positions, with restart_ marking a requested start
 * from startAt_. A source belongs to its scene's AudioWorld from OnStartRunning to OnStopRunning,
 * and reaches the bound audio engine through it for spectra.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_world.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/spectrum.h"
#include "platform/core/engine_core.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace dustrun {

void AudioSource::Play() {
    // The draw replaces a position given earlier to SetTime. Without a clip the range is 0 to 0.
    if (randomStartTime) startAt_ = scene().core().random().Range(0.0f, clipLength());
    position_ = startAt_;
    playing_ = true;
    paused_ = false;
    restart_ = true;
    ++playCount_;
}

// Clearing restart_ cancels a start still pending, and clearing startAt_ makes the next Play begin
// at 0 rather than at the last seek.
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    restart_ = false;
    position_ = 0.0;
    startAt_ = 0.0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::SetTime(float seconds) {
    startAt_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clipLength()));
    position_ = startAt_;
    // A paused source still counts as playing here, so a seek requests the restart but leaves the
    // pause in force.
    if (playing_) restart_ = true;
}

float AudioSource::clipLength() const {
    if (clip.empty()) return 0.0f;
    // The outline knows the length already, so asking for it never triggers synthesis.
    const AudioClip* c = ClipLibrary::Outline(clip.name);
    return c ? static_cast<float>(c->length()) : 0.0f;
}

void AudioSource::GetSpectrumData(std::span<float> out, int channel, SpectrumWindow window) {
    (void)channel;  // mono clips: every channel is the same
    // The engine is null until it has bound itself to this scene's AudioWorld.
    if (AudioEngine* audio = scene().System<AudioWorld>().audio())
        return audio->Spectrum(*this, out, window);
    // Not played yet: no voice, so silence, but the next frame gives this source a tap.
    if (!SpectrumAnalyzer::ValidBins(static_cast<int>(out.size()))) return;
    wantsSpectrum_ = true;
    std::fill(out.begin(), out.end(), 0.0f);
}

void AudioSource::OnStartRunning() {
    scene().System<AudioWorld>().Add(this);
    if (playOnAwake) Play();
}

// A disabled source falls silent, as it would when its object is switched off.
void AudioSource::OnStopRunning() {
    Stop();
    scene().System<AudioWorld>().Remove(this);
}

void RegisterAudioTypes(TypeRegistry& r) {
    r.AddEnum<SpectrumWindow>("SpectrumWindow",
                              {{"Rectangular", 0}, {"Hanning", 1}, {"Blackman", 2}});
    r.AddComponentType<AudioSource>("AudioSource")
        .FIELD_OF(AudioSource, clip)
        .FIELD_OF(AudioSource, volume, {0.0, 1.0})
        .FIELD_OF(AudioSource, pitch, {0.0, 16.0})
        .FIELDS_OF(AudioSource, loop, playOnAwake, randomStartTime)
        .FIELD_OF(AudioSource, spatialBlend, {0.0, 1.0})
        .FIELD_OF(AudioSource, minDistance, {0.0, 1e5})  // m
        .FIELD_OF(AudioSource, maxDistance, {0.0, 1e5})  // m
        .FIELD_OF(AudioSource, dopplerLevel, {0.0, 5.0})
        .VALUES_OF(AudioSource, isPlaying, isPaused, playCount, time)
        .METHODS_OF(AudioSource, Play, Stop, Pause, UnPause, SetTime);
}

}  // namespace dustrun
