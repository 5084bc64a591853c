// Engine loops built from firing pulses: each pulse rings the exhaust's resonances briefly, with
// a little irregularity from pulse to pulse. The pulse period is a whole number of samples and
// pulses are laid in with wrap-around, so the loop has no seam.
#include <cmath>

#include "platform/audio/synth_clips.h"
#include "platform/audio/synth_dsp.h"

namespace dustrun::synth {

std::vector<float> EngineLoop(bool highRevs, bool onThrottle) {
    // Firing rate at the clip's own pitch: CarAudio plays the low clips at 1x (idle) to 6x and the
    // high clips at a quarter of that, so they meet in the middle of the rev range.
    const float firingHz = highRevs ? 112.0f : 30.0f;
    const long period = std::lround(kRate / firingHz);
    const long pulses = highRevs ? 168 : 45;  // about 1.5 s
    std::vector<float> out(static_cast<std::size_t>(period * pulses), 0.0f);
    Noise noise(SeedOf(highRevs ? (onThrottle ? "engine_high_accel" : "engine_high_decel")
                                : (onThrottle ? "engine_low_accel" : "engine_low_decel")));

    // Resonances of the exhaust (Hz, level, decay in periods); higher and brighter at high revs.
    struct Mode {
        float hz, level, decay;
    };
    const Mode low[] = {{95, 1.0f, 0.55f}, {260, 0.5f, 0.3f}, {640, 0.18f, 0.15f}};
    const Mode high[] = {{240, 1.0f, 0.5f}, {690, 0.55f, 0.3f}, {1900, 0.25f, 0.12f}};
    const Mode* modes = highRevs ? high : low;
    const float hiss = onThrottle ? 0.22f : 0.08f;
    const float spread = onThrottle ? 0.12f : 0.4f;  // pulse-to-pulse level variation
    const float level = onThrottle ? 1.0f : 0.55f;

    for (long k = 0; k < pulses; ++k) {
        long start = k * period + std::lround(noise.Range(-0.04f, 0.04f) * period);
        float a = level * (1.0f - spread * noise.Uniform());
        Biquad hp = Biquad::HighPass(highRevs ? 1500.0f : 700.0f, 0.7f);
        long len = period * 3;
        LoopCursor cursor(out, start);
        for (long i = 0; i < len; ++i) {
            float t = static_cast<float>(i) / kRate;
            float v = 0.0f;
            for (int m = 0; m < 3; ++m)
                v += modes[m].level * std::sin(kTwoPi * modes[m].hz * t) *
                     std::exp(-static_cast<float>(i) / (modes[m].decay * period));
            v += hiss * hp(noise.White()) * std::exp(-static_cast<float>(i) / (0.4f * period));
            cursor.Add(v * a * std::min(1.0f, t * 2000.0f));
        }
    }
    // A steady growl under the pulses: the firing rate and its first harmonics, whole cycles only.
    for (long i = 0; i < static_cast<long>(out.size()); ++i) {
        double cycles = static_cast<double>(i) / period;
        out[i] += (onThrottle ? 0.35f : 0.2f) *
                  (Wavetable::Sine()(cycles) + 0.5f * Wavetable::Sine()(cycles * 2.0) +
                   0.3f * Wavetable::Sine()(cycles * 3.0));
    }
    Normalize(out, onThrottle ? 0.9f : 0.7f);
    return out;
}

}  // namespace dustrun::synth
