#pragma once
// The engine sound of a car: four looping clips (low and high revs, on and off the throttle)
// cross-faded by revs and throttle and pitched with the revs, or one clip in the simple style.
// The sources exist only while the car is within maxRolloffDistance of the main camera, so far
// opponents cost nothing.
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace dustrun {

class AudioSource;
class CarController;
class TypeRegistry;

enum class EngineAudioOptions { Simple = 0, FourChannel = 1 };

class CarAudio : public Component {
  public:
    // ---- designer ----
    EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
    ClipName lowAccelClip, lowDecelClip, highAccelClip, highDecelClip;
    float pitchMultiplier = 1.0f;       // overall pitch factor
    float lowPitchMin = 1.0f;           // pitch at zero revs
    float lowPitchMax = 6.0f;           // pitch at full revs, and the ceiling
    float highPitchMultiplier = 0.25f;  // extra factor of the high-rev clips
    float maxRolloffDistance = 500.0f;  // m from the main camera beyond which the sound goes
    float dopplerLevel = 1.0f;          // applied when useDoppler
    bool useDoppler = true;
    Ref<CarController> m_CarController;

    // ---- run time ----
    Ref<AudioSource> m_LowAccel;
    Ref<AudioSource> m_LowDecel;
    Ref<AudioSource> m_HighAccel;
    Ref<AudioSource> m_HighDecel;
    bool m_StartedSound = false;

    // The mix rules, apart so they can be checked alone.
    // min(lowPitchMax, unclamped lerp from lowPitchMin to lowPitchMax by revs).
    static float EnginePitch(float revs, float lowPitchMin, float lowPitchMax);
    struct Volumes {
        float lowAccel, lowDecel, highAccel, highDecel;
    };
    static Volumes FourChannelVolumes(float revs, float accelInput);

    void Update() override;

  private:
    void StartSound();
    void StopSound();
    AudioSource* SetUpSource(const ClipName& clip);
};

// CarAudio and EngineAudioOptions.
void RegisterCarAudio(TypeRegistry& registry);

}  // namespace dustrun
