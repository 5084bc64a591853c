#pragma once
// The game-thread side of sound, one per Engine: once a frame it hands the current scene's
// sources to the mixer (clip, position, gains, rate), reads back where each voice is, and
// answers spectrum queries. It owns the global pause.
//
// Who pulls the mix:
//  - Drive::FrameClock (the default; headless and tests): EndFrame runs the mixer for exactly the
//    frame's real seconds at kOutputRate on the game thread into a silent sink (Mixer::
//    RenderUnheard: what nobody hears is not mixed). Deterministic.
//  - Drive::Device: an output backend (desktop/audio_output.h) calls mixer().Render from its own
//    thread, into a sound device or, when none opens, into a silent sink at the same rate.
// Either way the same mixer makes the same samples, so everything that reads them (time,
// isPlaying, spectra) behaves alike in the window and headless.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/mixer.h"
#include "platform/audio/spectrum.h"
#include "platform/core/math.h"

namespace dustrun {

class AudioSource;
class AudioWorld;
class Camera;
class Scene;

class AudioEngine {
  public:
    enum class Drive { FrameClock, Device };

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The global pause (the listener's pause): every source holds and falls silent; sources
    // started meanwhile wait too. Lasts across scene loads until cleared.
    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    Drive drive() const { return drive_; }
    void SetDrive(Drive drive) { drive_ = drive; }

    // Once per frame, after the frame and any scene switch.
    void EndFrame(Scene* scene, float realDt);

    // See AudioSource::GetSpectrumData.
    void Spectrum(AudioSource& source, std::span<float> out, SpectrumWindow window);

    Mixer& mixer() { return *mixer_; }
    Vec3 listenerPosition() const { return listenerPos_; }

  private:
    void ApplyReport(AudioWorld& world);
    void PlaceListener(Scene& scene);
    void Publish(AudioWorld* world, float gameDt);
    void RenderSilently(float realDt);

    std::unique_ptr<Mixer> mixer_;
    SpectrumAnalyzer analyzer_;
    std::array<const AudioSource*, kMaxVoices> voiceOwner_{};  // compared, never dereferenced
    std::array<const AudioSource*, kMaxTaps> tapOwner_{};
    std::uint64_t nextVoiceId_ = 0;
    bool paused_ = false;
    Drive drive_ = Drive::FrameClock;
    double owedFrames_ = 0.0;  // frame-clock frames not mixed yet (fractions)

    // The listener: the scene's drawn camera.
    const Scene* listenerScene_ = nullptr;
    const Camera* listenerCamera_ = nullptr;
    Vec3 listenerPos_{0.0f};
    Vec3 listenerRight_{1.0f, 0.0f, 0.0f};
    Vec3 listenerVel_{0.0f};
};

}  // namespace dustrun
