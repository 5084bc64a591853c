#pragma once
// Our software mixer. The game thread describes every playing voice in a MixState and publishes
// it; the audio thread (a device callback, a silent sink, or the frame clock when headless) calls
// Render, which takes the newest state, mixes stereo float frames and publishes a MixReport of
// where each voice is and what its spectrum taps heard. Nothing waits and Render never allocates.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/triple_buffer.h"

namespace dustrun {

inline constexpr int kOutputRate = 48000;  // frames per second of the mix
inline constexpr int kMaxVoices = 128;
inline constexpr int kMaxTaps = 8;       // voices whose output is kept for a spectrum
inline constexpr int kTapLength = 2048;  // samples kept per tap (a 1024-bin spectrum)

struct VoiceParams {
    const AudioClip* clip = nullptr;          // null: the slot is free
    std::uint64_t id = 0;                     // a new id restarts the voice at startFrame
    double startFrame = 0.0;                  // clip samples
    float gainLeft = 0.0f, gainRight = 0.0f;  // final gains; the mixer ramps toward them
    float tapGain = 0.0f;                     // gain of what the tap hears (the source volume)
    float rate = 1.0f;     // clip samples per output frame: pitch, Doppler and rate conversion
    std::int8_t tap = -1;  // tap index, or -1
    bool loop = false;
    bool paused = false;  // holds its position, silent
};

struct MixState {
    std::array<VoiceParams, kMaxVoices> voices{};
    int voiceCount = kMaxVoices;  // slots from here on are free, whatever they hold
    bool paused = false;          // every voice holds its position, silent
};

struct VoiceReport {
    std::uint64_t id = 0;
    double frame = 0.0;  // clip samples played
    bool ended = false;  // a one-shot voice reached the end of its clip
};

struct TapReport {
    std::uint64_t id = 0;                     // voice heard, 0 for none
    std::array<float, kTapLength> samples{};  // oldest first
};

struct MixReport {
    std::array<VoiceReport, kMaxVoices> voices{};
    std::array<TapReport, kMaxTaps> taps{};
    std::uint64_t framesRendered = 0;
};

class Mixer {
  public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // ---- game thread ----
    MixState& state() { return state_.Write(); }  // fill all of it, then Publish
    void Publish() { state_.Publish(); }
    // The newest report (the previous one when no render happened since).
    const MixReport& Report() {
        report_.Fetch();
        return report_.Read();
    }

    // ---- audio thread ----
    // Mixes `frames` stereo frames into `out` (interleaved left, right), overwriting it.
    void Render(float* out, int frames);
    // The same for a sink nobody hears: voices move on, end and fill their spectrum taps exactly
    // as in Render, but only tapped voices make samples and nothing is mixed.
    void RenderUnheard(int frames);
    std::uint64_t framesRendered() const { return frames_.load(std::memory_order_relaxed); }

  private:
    static constexpr int kBlock = 256;  // frames per gain ramp
    struct Voice {
        std::uint64_t id = 0;
        double position = 0.0;
        float gainLeft = 0.0f, gainRight = 0.0f, tapGain = 0.0f;
        bool ended = false;
    };
    struct Tap {
        std::uint64_t id = 0;
        std::array<float, kTapLength> ring{};
        int head = 0;  // next write
    };

    void RenderBlock(const MixState& s, int slots, float* out, int frames);
    int RenderVoice(const VoiceParams& p, Voice& v, int frames);  // mono into scratch_
    void Advance(const VoiceParams& p, Voice& v, int frames);     // moves on without mixing
    void WriteTap(const VoiceParams& p, Voice& v, float gainFrom, int frames, bool silent);
    void PublishReport(const MixState& s, int slots);

    TripleBuffer<MixState> state_;
    TripleBuffer<MixReport> report_;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<Tap, kMaxTaps> taps_{};
    std::array<float, kBlock> scratch_{};
    int live_ = kMaxVoices;  // slots that may still hold a voice from the last render
    std::atomic<std::uint64_t> frames_{0};
};

}  // namespace dustrun
