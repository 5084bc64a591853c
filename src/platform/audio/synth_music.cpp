// Looping music: a chord progression on a pad, a bass line, an arpeggio and a drum beat, all laid
// into one buffer with wrap-around so that ringing notes carry over the loop point.
#include <array>
#include <cmath>
#include <string>

#include "platform/audio/synth_clips.h"
#include "platform/audio/synth_dsp.h"

namespace dustrun::synth {
namespace {

// Steps are sixteenth notes; a bar has 16.
struct Piece {
    std::string name;  // seeds the noise of the drums
    float bpm;
    int rootMidi;  // tonic of the key
    bool minor;
    std::vector<int> chords;  // scale degree (0-based) of each bar's chord
    std::string bass;         // per step of a bar: '0'-'9' chord tone index, '.' rest, 'o' octave
    std::string kick, snare, hat;  // per step of a bar: 'x' hit, 'o' open hat, '.' rest
    std::string arp;               // per step of a bar: '0'-'6' chord tone (with octaves), '.' rest
    float padLevel, bassLevel, arpLevel, drumLevel;
    const Wavetable* padWave;
    float padCutoff;  // Hz
};

int ScaleNote(const Piece& p, int degree) {
    static constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
    const auto& s = p.minor ? kMinor : kMajor;
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - octave * 7;
    return p.rootMidi + s[d] + 12 * octave;
}

// Chord tone i of the triad on `degree` (i = 0 root, 1 third, 2 fifth, 3 root an octave up...).
int ChordTone(const Piece& p, int degree, int i) {
    return ScaleNote(p, degree + (i % 3) * 2) + 12 * (i / 3);
}

class Renderer {
  public:
    explicit Renderer(const Piece& p)
        : p_(p), noise_(SeedOf(p.name)), stepSamples_(kRate * 60.0 / p.bpm / 4.0) {
        long steps = static_cast<long>(p.chords.size()) * 16;
        out_.assign(static_cast<std::size_t>(std::lround(steps * stepSamples_)), 0.0f);
    }

    std::vector<float> Render() {
        for (std::size_t bar = 0; bar < p_.chords.size(); ++bar) {
            int degree = p_.chords[bar];
            long barStep = static_cast<long>(bar) * 16;
            Pad(barStep, degree);
            for (int s = 0; s < 16; ++s) {
                long step = barStep + s;
                char b = p_.bass[s];
                if (b == 'o')
                    Bass(step, ChordTone(p_, degree, 0) - 12, 2);
                else if (b != '.')
                    Bass(step, ChordTone(p_, degree, b - '0') - 24, 2);
                char a = p_.arp[s];
                if (a != '.') Pluck(step, ChordTone(p_, degree, a - '0') + 12);
                if (p_.kick[s] == 'x') Kick(step);
                if (p_.snare[s] == 'x') Snare(step);
                if (p_.hat[s] == 'x') Hat(step, 0.035f);
                if (p_.hat[s] == 'o') Hat(step, 0.18f);
            }
        }
        Normalize(out_, 0.85f);
        return std::move(out_);
    }

  private:
    // Per-sample factor of an exponential decay of `perSecond` e-folds a second.
    static float Decay(float perSecond) { return std::exp(-perSecond / kRate); }
    long At(long step) const { return std::lround(step * stepSamples_); }

    // Three chord tones on two detuned oscillators each, softened by a low-pass, held a bar.
    void Pad(long barStep, int degree) {
        long start = At(barStep), len = At(barStep + 16) - start;
        long release = kRate / 3;
        std::array<Phasor, 6> osc{Phasor(0), Phasor(0), Phasor(0), Phasor(0), Phasor(0), Phasor(0)};
        for (int tone = 0; tone < 3; ++tone) {
            float hz = MidiHz(static_cast<float>(ChordTone(p_, degree, tone)));
            osc[2 * tone] = Phasor(hz);
            osc[2 * tone + 1] = Phasor(hz * 1.004f, 0.37f);
        }
        Biquad lp = Biquad::LowPass(p_.padCutoff, 0.7f);
        LoopCursor out(out_, start);
        const Wavetable& w = *p_.padWave;
        for (long i = 0; i < len + release; ++i) {
            float t = static_cast<float>(i) / kRate;
            float env = std::min(1.0f, t / 0.08f);
            if (i >= len) env *= 1.0f - static_cast<float>(i - len) / release;
            float v = 0.0f;
            for (Phasor& o : osc) v += w.Read(o.Next());
            out.Add(lp(v) * env * p_.padLevel);
        }
    }

    void Bass(long step, int midi, int lengthSteps) {
        float hz = MidiHz(static_cast<float>(midi));
        long len = At(step + lengthSteps) - At(step);
        Biquad lp = Biquad::LowPass(hz * 6.0f, 1.2f);
        Phasor ph(hz);
        float decay = 1.0f, k = Decay(5.0f);
        LoopCursor out(out_, At(step));
        for (long i = 0; i < len; ++i) {
            float t = static_cast<float>(i) / kRate;
            float env = std::min(1.0f, t / 0.004f) * decay;
            decay *= k;
            float tail = std::min(1.0f, static_cast<float>(len - i) / (kRate * 0.01f));
            float p = ph.Next();
            float v = 0.7f * Wavetable::Square().Read(p) + 0.6f * Wavetable::Sine().Read(p);
            out.Add(lp(v) * env * tail * p_.bassLevel);
        }
    }

    void Pluck(long step, int midi) {
        float hz = MidiHz(static_cast<float>(midi));
        long len = kRate * 4 / 10;
        Phasor ph(hz);
        float env = 1.0f, bright = 1.0f, k = Decay(9.0f), kb = Decay(20.0f);
        LoopCursor out(out_, At(step));
        for (long i = 0; i < len; ++i, env *= k, bright *= kb) {
            float t = static_cast<float>(i) / kRate;
            float p = ph.Next();
            float v = (Wavetable::Sine().Read(p) + 0.4f * bright * Wavetable::Saw().Read(p)) *
                      std::min(1.0f, t / 0.002f);
            out.Add(v * env * p_.arpLevel);
        }
    }

    void Kick(long step) {
        long len = kRate * 3 / 10;
        double ph = 0;
        float sweep = 1.0f, env = 1.0f, ks = Decay(30.0f), k = Decay(9.0f);
        LoopCursor out(out_, At(step));
        for (long i = 0; i < len; ++i, sweep *= ks, env *= k) {
            float hz = 48.0f + 110.0f * sweep;
            ph += hz / kRate;
            float v = Wavetable::Sine()(ph) * env;
            out.Add(v * 0.9f * p_.drumLevel);
        }
    }

    void Snare(long step) {
        long len = kRate / 5;
        Biquad bp = Biquad::BandPass(1900.0f, 0.8f);
        float en = 1.0f, et = 1.0f, kn = Decay(18.0f), kt = Decay(30.0f);
        LoopCursor out(out_, At(step));
        for (long i = 0; i < len; ++i, en *= kn, et *= kt) {
            float t = static_cast<float>(i) / kRate;
            float n = bp(noise_.White()) * en;
            float tone = Wavetable::Sine()(185.0 * t) * et;
            out.Add((n * 1.4f + tone * 0.5f) * 0.55f * p_.drumLevel);
        }
    }

    void Hat(long step, float decay) {
        long len = static_cast<long>(kRate * decay * 4.0f);
        Biquad hp = Biquad::HighPass(7000.0f, 0.7f);
        float env = 1.0f, k = Decay(1.0f / decay);
        LoopCursor out(out_, At(step));
        for (long i = 0; i < len; ++i, env *= k) {
            float v = hp(noise_.White()) * env;
            out.Add(v * 0.22f * p_.drumLevel);
        }
    }

    const Piece& p_;
    Noise noise_;
    double stepSamples_;
    std::vector<float> out_;
};

}  // namespace

// Bright and easy: D major, I-vi-IV-V, then I-vi-ii-V.
std::vector<float> MenuMusic() {
    Piece p{"menu_music",
            104.0f,
            62,
            false,
            {0, 5, 3, 4, 0, 5, 1, 4},
            "0...0.o.0...0.2.",  // bass
            "x.......x.......",  // kick
            "....x.......x...",  // snare
            "..x...x...x...xo",  // hat
            "0.1.2.1.3.2.1.2.",  // arpeggio
            0.05f,
            0.30f,
            0.09f,
            0.55f,
            &Wavetable::Organ(),
            1800.0f};
    return Renderer(p).Render();
}

// Driving: A minor, i-VI-III-VII, eighth-note bass and a four-on-the-floor kick.
std::vector<float> RaceMusic() {
    Piece p{"race_music",
            138.0f,
            57,
            true,
            {0, 5, 2, 6, 0, 5, 2, 4},
            "0.0.o.0.0.0.o.2.",  // bass
            "x...x...x...x...",  // kick
            "....x.......x..x",  // snare
            "x.x.x.x.x.x.x.xo",  // hat
            "0.2.3.2.4.2.3.5.",  // arpeggio
            0.04f,
            0.34f,
            0.07f,
            0.7f,
            &Wavetable::Saw(),
            2600.0f};
    return Renderer(p).Render();
}

// Relaxed cruising: G major, I-iii-IV-I and I-vi-IV-V, a laid-back beat.
std::vector<float> FreeroamMusic() {
    Piece p{"freeroam_music",
            92.0f,
            55,
            false,
            {0, 2, 3, 0, 0, 5, 3, 4},
            "0.....0...2.....",  // bass
            "x.....x...x.....",  // kick
            "....x.......x...",  // snare
            "x.x.x.x.x.x.x.x.",  // hat
            "0...1...2...1.3.",  // arpeggio
            0.06f,
            0.30f,
            0.08f,
            0.45f,
            &Wavetable::Organ(),
            1400.0f};
    return Renderer(p).Render();
}

}  // namespace dustrun::synth
