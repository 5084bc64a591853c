// Short effects: UI click, coin chime, tyre squeal, backfire, crash and splash.
#include <algorithm>
#include <cmath>

#include "platform/audio/synth_clips.h"
#include "platform/audio/synth_dsp.h"

namespace dustrun::synth {
namespace {

long Samples(float seconds) { return std::lround(seconds * kRate); }
float Time(long i) { return static_cast<float>(i) / kRate; }

// A struck bell-like tone: partials at the given ratios, each dying away at its own rate.
void Bell(std::vector<float>& out, long start, float hz, float level, float decay) {
    static constexpr float kRatio[] = {1.0f, 2.0f, 3.01f, 4.2f};
    static constexpr float kAmp[] = {1.0f, 0.45f, 0.25f, 0.12f};
    // Adds to what is already in the buffer and rings until its end, so notes can overlap; a start
    // past the end writes nothing.
    for (long i = 0; start + i < static_cast<long>(out.size()); ++i) {
        float t = Time(i);
        float v = 0.0f;
        // Higher partials die sooner: a decay of 0.12 s gives time constants of 120, 60, 40 and 30
        // ms, so the tone mellows as it fades.
        for (int k = 0; k < 4; ++k)
            v += kAmp[k] * std::sin(kTwoPi * hz * kRatio[k] * t) * std::exp(-t / (decay / (1 + k)));
        out[start + i] += v * level * std::min(1.0f, t / 0.001f);
    }
}

}  // namespace

std::vector<float> Click() {
    std::vector<float> out(Samples(0.045f));
    Noise noise(SeedOf("click"));
    Biquad hp = Biquad::HighPass(3000.0f, 0.7f);
    for (long i = 0; i < static_cast<long>(out.size()); ++i) {
        float t = Time(i);
        // The noise has a time constant of 1.5 ms and marks the attack, while the 620 Hz tone
        // lasts longest. By the end, at 45 ms, that tone is down to about 1% of its starting
        // level, so the cut is faint.
        out[i] = std::sin(kTwoPi * 2300.0f * t) * std::exp(-t / 0.006f) +
                 0.6f * std::sin(kTwoPi * 620.0f * t) * std::exp(-t / 0.01f) +
                 0.5f * hp(noise.White()) * std::exp(-t / 0.0015f);
    }
    Normalize(out, 0.7f);
    return out;
}

// Two rising notes, B5 then E6, as a pickup chime.
std::vector<float> Coin() {
    std::vector<float> out(Samples(0.8f));
    Bell(out, 0, MidiHz(83), 0.5f, 0.12f);
    Bell(out, Samples(0.075f), MidiHz(88), 0.8f, 0.45f);
    Normalize(out, 0.75f);
    return out;
}

// Tyre squeal: a wavering tone near 1 kHz over band-passed hiss; a seamless loop.
std::vector<float> Skid() {
    long length = Samples(1.2f), fade = Samples(0.15f);
    // The extra 0.15 s is raw material for FoldLoop, which blends it into the head and trims the
    // clip back to 1.2 s.
    std::vector<float> out(length + fade);
    Noise noise(SeedOf("skid"));
    Biquad bp = Biquad::BandPass(1500.0f, 2.0f);
    Biquad wobble = Biquad::LowPass(6.0f, 0.7f);
    double ph = 0;
    for (long i = 0; i < static_cast<long>(out.size()); ++i) {
        // A 6 Hz low-pass leaves only a small fraction of the white noise's level, so the factors
        // 40 here and 60 below are needed to make a drift of some hertz.
        float drift = wobble(noise.White()) * 40.0f;  // slow pitch wander
        float hz = 980.0f + 60.0f * drift + 25.0f * std::sin(kTwoPi * 7.0f * Time(i));
        // Phase is summed step by step because the pitch changes; multiplying the current hz by
        // the elapsed time would make the phase jump more and more as the clip goes on.
        ph += hz / kRate;
        float tone = Wavetable::Saw()(ph) * 0.35f + Wavetable::Sine()(ph * 2.0) * 0.2f;
        out[i] = tone + bp(noise.White()) * 0.9f;
    }
    FoldLoop(out, length, fade);
    // Scaling comes after the fold, since the cross-fade changes levels and the trimmed tail must
    // not set the peak.
    Normalize(out, 0.7f);
    return out;
}

std::vector<float> Backfire() {
    std::vector<float> out(Samples(0.4f));
    Noise noise(SeedOf("backfire"));
    Biquad lp = Biquad::LowPass(1800.0f, 0.8f);
    for (long i = 0; i < static_cast<long>(out.size()); ++i) {
        float t = Time(i);
        // Two bangs share one noise stream: the first starts at once, the second 45 ms later at
        // half the level and with a quicker decay.
        float crack =
            lp(noise.White()) *
            (std::exp(-t / 0.025f) + 0.5f * (t > 0.045f ? std::exp(-(t - 0.045f) / 0.015f) : 0));
        // Since the falling frequency is multiplied by t, the heard pitch starts at 115 Hz, dips
        // to about 47 Hz near 50 ms and then settles at 55 Hz.
        float thump =
            std::sin(kTwoPi * (55.0f + 60.0f * std::exp(-t * 40.0f)) * t) * std::exp(-t / 0.07f);
        out[i] = crack * 1.2f + thump;
    }
    Normalize(out, 0.9f);
    return out;
}

// An impact: a broadband hit, a low rumble, clanging metal and a few tinkles of loose parts.
std::vector<float> Crash() {
    std::vector<float> out(Samples(1.5f));
    Noise noise(SeedOf("crash"));
    Biquad rumbleLp = Biquad::LowPass(280.0f, 0.7f);
    Biquad hitBp = Biquad::BandPass(2500.0f, 0.5f);
    static constexpr float kMetal[] = {431.0f, 1187.0f, 1831.0f, 2650.0f, 3407.0f};
    for (long i = 0; i < static_cast<long>(out.size()); ++i) {
        float t = Time(i);
        float w = noise.White();
        float v =
            rumbleLp(w) * 3.0f * std::exp(-t / 0.35f) + hitBp(w) * 1.5f * std::exp(-t / 0.06f);
        // The offset of k radians keeps the partials from all starting at zero together; their
        // time constants shorten from 0.5 s to about 0.17 s.
        for (int k = 0; k < 5; ++k)
            v += 0.12f * std::sin(kTwoPi * kMetal[k] * t + k) *
                 std::exp(-t / (0.5f / (1 + k * 0.5f)));
        out[i] = v;
    }
    // The latest tinkle starts at 0.9 s and has a 50 ms decay, so it has faded out well before the
    // clip ends at 1.5 s.
    for (int k = 0; k < 6; ++k)
        Bell(out, Samples(noise.Range(0.08f, 0.9f)), noise.Range(2500.0f, 5200.0f), 0.08f, 0.05f);
    Normalize(out, 0.9f);
    return out;
}

// Water: a hiss that swells and dies, with bubbles that rise in pitch.
std::vector<float> Splash() {
    std::vector<float> out(Samples(1.1f));
    Noise noise(SeedOf("splash"));
    Biquad bp = Biquad::BandPass(1200.0f, 0.6f);
    for (long i = 0; i < static_cast<long>(out.size()); ++i) {
        float t = Time(i);
        float env = std::min(1.0f, t / 0.03f) * std::exp(-t / 0.3f);
        out[i] = bp(noise.White()) * env * 1.5f;
    }
    for (int k = 0; k < 14; ++k) {
        long start = Samples(noise.Range(0.02f, 0.8f));
        float len = noise.Range(0.02f, 0.06f), f0 = noise.Range(350.0f, 900.0f);
        double ph = 0;
        // The latest start plus the longest bubble is 0.86 s, inside the 1.1 s clip; the second
        // test guards the buffer if those ranges grow.
        for (long i = 0; i < Samples(len) && start + i < static_cast<long>(out.size()); ++i) {
            float t = Time(i);
            // The pitch climbs in a straight line to three times its start, for example from 350
            // to 1050 Hz.
            ph += f0 * (1.0f + 2.0f * t / len) / kRate;
            // The half-sine envelope is zero at both ends of the bubble, so it enters and leaves
            // without a click.
            out[start + i] +=
                0.25f * std::sin(kTwoPi * static_cast<float>(ph)) * std::sin(3.14159265f * t / len);
        }
    }
    Normalize(out, 0.8f);
    return out;
}

}  // namespace dustrun::synth
