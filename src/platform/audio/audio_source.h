#pragma once
// A sound source on a scene object. Scenes set the designer fields; code calls Play, Stop, Pause,
// UnPause and SetTime. The engine's AudioEngine hands every playing source to the mixer once per
// frame and reads back where it is, so `time` and `isPlaying` follow what is actually heard
// (a one-shot clip stops playing when its end has been mixed).
//
// Heard as:  clip resampled at pitch x Doppler, times volume, times the 3-D part
//            (spatialBlend: 0 flat, 1 positioned; see spatial.h for roll-off, balance, Doppler)
// relative to the listener on the scene's drawn camera. AudioEngine::SetPaused holds every
// source at once (the global pause): positions keep, output is silent, isPlaying stays as it is.
#include <cstdint>
#include <span>

#include "platform/audio/audio_clip.h"
#include "platform/audio/spectrum.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class TypeRegistry;

class AudioSource : public Component {
  public:
    // ---- designer ----
    ClipName clip;                 // clip library name (clip_library.h), empty for none
    float volume = 1.0f;           // gain, 0..1
    float pitch = 1.0f;            // playback rate, 1 = as made, 2 = an octave up; 0 holds
    bool loop = false;             // a looping clip plays until stopped
    bool playOnAwake = false;      // starts when enabled
    bool randomStartTime = false;  // each Play starts at a random point of the clip
    float spatialBlend = 0.0f;     // 0 flat (2-D) .. 1 fully positioned (3-D)
    float minDistance = 1.0f;      // m, full volume inside this range
    float maxDistance = 500.0f;    // m, silent from here on
    float dopplerLevel = 1.0f;     // Doppler strength, 0 none .. 1 natural

    // Starts the clip at the position last given to SetTime (0 when none, random with
    // randomStartTime). A playing or paused source restarts.
    void Play();
    // Stops and rewinds to 0.
    void Stop();
    // Holds the position; UnPause resumes there.
    void Pause();
    void UnPause();
    // Seeks to `seconds` within the clip (clamped to it); before Play, sets where Play starts.
    void SetTime(float seconds);

    // Playing and not paused. A source without a clip plays silence until stopped.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    int playCount() const { return playCount_; }                  // Play calls since creation
    float time() const { return static_cast<float>(position_); }  // s into the clip
    float clipLength() const;                                     // s, 0 without a clip

    // The spectrum of what this source has just played, channel `channel` (clips are mono, so
    // every channel is the same), after pitch and volume and before 3-D placement: `out.size()`
    // bins, a power of two from 64 to 1024, over the last 2 x bins samples (see spectrum.h). The
    // first call starts keeping the source's output, so it and a silent or stopped source read
    // zeros. A wrong size leaves `out` as it was.
    void GetSpectrumData(std::span<float> out, int channel, SpectrumWindow window);

    void OnStartRunning() override;
    void OnStopRunning() override;

  private:
    friend class AudioEngine;
    bool playing_ = false;
    bool paused_ = false;
    int playCount_ = 0;
    double position_ = 0.0;       // s, as last mixed
    double startAt_ = 0.0;        // s, where the next (re)start begins
    bool restart_ = false;        // Play or SetTime asked for a (re)start
    bool wantsSpectrum_ = false;  // keep this source's output for GetSpectrumData
    // Mixer bookkeeping (AudioEngine).
    const AudioClip* resolved_ = nullptr;
    ClipName resolvedName_;
    int slot_ = -1;
    int tap_ = -1;
    std::uint64_t voiceId_ = 0;
    Vec3 lastPosition_{0.0f};  // for the velocity of Doppler
    Vec3 velocity_{0.0f};      // m/s
    bool hasLastPosition_ = false;
};

// AudioSource.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace dustrun
