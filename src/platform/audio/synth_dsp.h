#pragma once
// Building blocks of the clip synthesisers: a seeded noise source, filters, wavetables and
// loop-safe writing. Everything here is deterministic for a given seed.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dustrun::synth {

inline constexpr int kRate = 48000;  // samples per second of every synthesised clip
inline constexpr float kTwoPi = 6.28318530718f;

// Hash of a clip name, so that every clip has its own fixed seed.
std::uint64_t SeedOf(std::string_view name);

class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next() {  // xorshift64*
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    float Uniform() { return static_cast<float>(Next() >> 40) / 16777216.0f; }  // [0, 1)
    float White() { return Uniform() * 2.0f - 1.0f; }                           // [-1, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

  private:
    std::uint64_t state_;
};

// A second-order filter in the usual cookbook forms.
class Biquad {
  public:
    static Biquad LowPass(float hz, float q);
    static Biquad HighPass(float hz, float q);
    static Biquad BandPass(float hz, float q);  // 0 dB at the centre
    float operator()(float x) {
        float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    Biquad(int kind, float hz, float q);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One cycle of a band-limited waveform, read with a phase in cycles.
class Wavetable {
  public:
    // Harmonic n (1-based) has amplitude amps[n-1].
    explicit Wavetable(const std::vector<float>& amps);
    float operator()(double phase) const {
        double p = (phase - std::floor(phase)) * kSize;
        int i = static_cast<int>(p);
        float f = static_cast<float>(p - i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }
    // Phase already in [0, 1): the fast path for oscillators.
    float Read(float phase) const {
        float p = phase * kSize;
        int i = static_cast<int>(p);
        float f = p - static_cast<float>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }
    static const Wavetable& Sine();
    static const Wavetable& Saw();     // soft, 16 harmonics
    static const Wavetable& Square();  // odd harmonics
    static const Wavetable& Organ();   // a few even and odd harmonics, warm

  private:
    static constexpr int kSize = 2048;
    std::vector<float> table_;  // kSize + 1 entries, the last repeats the first
};

// A phase that runs at `hz` and stays in [0, 1).
struct Phasor {
    float phase = 0.0f;
    float step = 0.0f;  // cycles per sample
    explicit Phasor(float hz, float start = 0.0f) : phase(start), step(hz / kRate) {}
    float Next() {
        float p = phase;
        phase += step;
        if (phase >= 1.0f) phase -= 1.0f;
        return p;
    }
};

inline float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Adds into a loop: writing past the end wraps to the start, so a note that rings over the
// loop point is heard at the beginning and the loop has no seam.
inline void AddWrapped(std::vector<float>& loop, long index, float v) {
    long n = static_cast<long>(loop.size());
    long i = index % n;
    if (i < 0) i += n;
    loop[i] += v;
}

// The same, for writing a run of samples: wraps once per pass instead of dividing per sample.
class LoopCursor {
  public:
    LoopCursor(std::vector<float>& loop, long start) : loop_(loop) {
        long n = static_cast<long>(loop.size());
        at_ = start % n;
        if (at_ < 0) at_ += n;
    }
    void Add(float v) {
        loop_[at_] += v;
        if (++at_ == static_cast<long>(loop_.size())) at_ = 0;
    }

  private:
    std::vector<float>& loop_;
    long at_;
};

// Turns `length + fade` samples into a seamless loop of `length`: the tail past the end is
// cross-faded into the head, so the last sample flows into the first.
void FoldLoop(std::vector<float>& samples, long length, long fade);

// Scales to the given peak (nothing happens to silence).
void Normalize(std::vector<float>& samples, float peak);

}  // namespace dustrun::synth
