/*
 * Gives the clip synthesisers their seeds, filters, waveforms and finishing steps. A Biquad gets
 * its coefficients once, at construction, and then carries its own history from sample to sample,
 * so a separate signal needs a separate filter. The named wavetables are built on first use and
 * shared by later callers.
 */
#include "platform/audio/synth_dsp.h"

#include <algorithm>

#include "platform/core/kept_heap.h"

namespace dustrun::synth {

std::uint64_t SeedOf(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

namespace {
struct Coeffs {
    float b0, b1, b2, a0, a1, a2;
};
Coeffs Cookbook(float hz, float q, int kind) {
    // Capping the frequency at 0.45 of the rate (21600 Hz) keeps w below pi, where the sine, and
    // with it alpha, would reach zero.
    float w = kTwoPi * std::min(hz, kRate * 0.45f) / kRate;
    float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    switch (kind) {
        case 0:
            return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        case 1:
            return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        default:
            return {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
    }
}
}  // namespace

Biquad::Biquad(int kind, float hz, float q) {
    Coeffs c = Cookbook(hz, q, kind);
    // The filter's operator() has no a0 term, so the other coefficients are divided by it here.
    b0_ = c.b0 / c.a0;
    b1_ = c.b1 / c.a0;
    b2_ = c.b2 / c.a0;
    a1_ = c.a1 / c.a0;
    a2_ = c.a2 / c.a0;
}

Biquad Biquad::LowPass(float hz, float q) { return Biquad(0, hz, q); }
Biquad Biquad::HighPass(float hz, float q) { return Biquad(1, hz, q); }
Biquad Biquad::BandPass(float hz, float q) { return Biquad(2, hz, q); }

Wavetable::Wavetable(const std::vector<float>& amps) : table_(kSize + 1, 0.0f) {
    for (int i = 0; i < kSize; ++i) {
        double t = static_cast<double>(i) / kSize;
        double v = 0.0;
        for (std::size_t n = 0; n < amps.size(); ++n)
            v += amps[n] * std::sin(6.283185307179586 * static_cast<double>(n + 1) * t);
        table_[i] = static_cast<float>(v);
    }
    float peak = 0.0f;
    for (float v : table_) peak = std::max(peak, std::fabs(v));
    if (peak > 0.0f)
        for (float& v : table_) v /= peak;
    // Interpolation at index kSize - 1 reads one entry further; this copy keeps that read in range
    // and joins the cycle's end to its start.
    table_[kSize] = table_[0];
}

const Wavetable& Wavetable::Sine() {
    KeptHeap::Outside outside;  // made once for the process
    static const Wavetable t({1.0f});
    return t;
}
const Wavetable& Wavetable::Saw() {
    KeptHeap::Outside outside;  // made once for the process
    static const Wavetable t = [] {
        std::vector<float> a;
        // The extra factor tapers the upper harmonics: the first gets 0.95, the sixteenth 1/16 x
        // 0.2 = 0.0125.
        for (int n = 1; n <= 16; ++n) a.push_back(1.0f / n * (1.0f - n / 20.0f));
        return Wavetable(a);
    }();
    return t;
}
const Wavetable& Wavetable::Square() {
    KeptHeap::Outside outside;  // made once for the process
    static const Wavetable t = [] {
        std::vector<float> a(15, 0.0f);
        for (int n = 1; n <= 15; n += 2) a[n - 1] = 1.0f / n;
        return Wavetable(a);
    }();
    return t;
}
const Wavetable& Wavetable::Organ() {
    KeptHeap::Outside outside;  // made once for the process
    static const Wavetable t({1.0f, 0.5f, 0.3f, 0.12f, 0.08f, 0.04f});
    return t;
}

void FoldLoop(std::vector<float>& samples, long length, long fade) {
    // Limits the fade to the samples that exist past length, so the read at length + i stays in
    // range.
    fade = std::min(fade, static_cast<long>(samples.size()) - length);
    for (long i = 0; i < fade; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the result is wholly samples[length], the natural successor of the loop's last
        // sample. With a fade of 4 the tail's weights are 1, 0.75, 0.5 and 0.25, after which the
        // head plays unchanged.
        samples[i] = samples[i] * t + samples[length + i] * (1.0f - t);
    }
    samples.resize(length);
}

void Normalize(std::vector<float>& samples, float peak) {
    float m = 0.0f;
    for (float v : samples) m = std::max(m, std::fabs(v));
    if (m <= 0.0f) return;
    float k = peak / m;
    for (float& v : samples) v *= k;
}

}  // namespace dustrun::synth
