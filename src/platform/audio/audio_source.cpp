#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_world.h"
#include "platform/audio/clip_library.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/engine/engine.h"

namespace dustrun {

void AudioSource::Play() {
    if (randomStartTime) startAt_ = engine().random().Range(0.0f, clipLength());
    position_ = startAt_;
    playing_ = true;
    paused_ = false;
    restart_ = true;
    ++playCount_;
}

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
    if (playing_) restart_ = true;
}

float AudioSource::clipLength() const {
    if (clip.empty()) return 0.0f;
    const AudioClip* c = ClipLibrary::Outline(clip.name);
    return c ? static_cast<float>(c->length()) : 0.0f;
}

void AudioSource::GetSpectrumData(std::span<float> out, int channel, SpectrumWindow window) {
    (void)channel;  // mono clips: every channel is the same
    engine().audio().Spectrum(*this, out, window);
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
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume, {0.0, 1.0})
        .Field("pitch", &AudioSource::pitch, {0.0, 16.0})
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("randomStartTime", &AudioSource::randomStartTime)
        .Field("spatialBlend", &AudioSource::spatialBlend, {0.0, 1.0})
        .Field("minDistance", &AudioSource::minDistance, {0.0, 1e5})  // m
        .Field("maxDistance", &AudioSource::maxDistance, {0.0, 1e5})  // m
        .Field("dopplerLevel", &AudioSource::dopplerLevel, {0.0, 5.0})
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("isPaused", &AudioSource::isPaused)
        .Property("playCount", &AudioSource::playCount)
        .Property("time", &AudioSource::time)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("SetTime", &AudioSource::SetTime);
}

}  // namespace dustrun
