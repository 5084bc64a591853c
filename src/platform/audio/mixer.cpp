/*
 * Mixes the voices into interleaved stereo, in blocks of at most kBlock frames. Render fetches the
 * newest state once and uses it for the whole call, then publishes a report of the result. In each
 * block a voice is either resampled into scratch_ and added to the output with ramped gains, or
 * only has its position moved on; tapped voices also record into their ring. The voices, taps and
 * scratch buffer belong to the rendering thread, and the game thread exchanges data with it
 * through the triple buffers.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dustrun {

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

void Mixer::Render(float* out, int frames) {
    state_.Fetch();
    const MixState& s = state_.Read();
    // Slots past both the state's voices and the last render's are free and stay so.
    const int count = std::clamp(s.voiceCount, 0, kMaxVoices);
    // If the voice count drops from 10 to 4, slots 4 to 9 are visited once more so that they are
    // reset and reported empty; the next call visits only 4.
    const int slots = std::max(count, live_);
    for (int done = 0; done < frames;) {
        int n = std::min(kBlock, frames - done);
        // 600 frames become blocks of 256, 256 and 88. Gains reach their targets at the end of the
        // first block and hold for the rest.
        RenderBlock(s, slots, out ? out + 2 * done : nullptr, n);
        done += n;
    }
    frames_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
    PublishReport(s, slots);
    live_ = count;
}

void Mixer::RenderUnheard(int frames) { Render(nullptr, frames); }

// Without `out` nobody listens: only voices with a tap make samples, the others just move on.
void Mixer::RenderBlock(const MixState& s, int slots, float* out, int frames) {
    if (out) std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    for (int slot = 0; slot < slots; ++slot) {
        const VoiceParams& p = s.voices[slot];
        Voice& v = voices_[slot];
        if (slot >= s.voiceCount || !p.clip || p.clip->frames == 0) {
            v = Voice{};
            continue;
        }
        // While the id stays the same the voice keeps its own position, so gains and rate can
        // change without a restart.
        if (p.id != v.id) {  // a new start: ramp in from silence so it does not click
            v = Voice{};
            v.id = p.id;
            v.position = std::clamp(p.startFrame, 0.0, static_cast<double>(p.clip->frames));
        }
        float tapFrom = v.tapGain;
        // A held voice still writes zeros to its tap, which push the older sound out of the
        // spectrum.
        bool silent = s.paused || p.paused || v.ended;
        if (silent) {
            WriteTap(p, v, tapFrom, frames, true);
            continue;
        }
        // The previous gains count too: a voice just turned down to zero gets one more block to
        // fade out rather than being cut off.
        bool inaudible = !out || (p.gainLeft == 0.0f && p.gainRight == 0.0f && v.gainLeft == 0.0f &&
                                  v.gainRight == 0.0f);
        // An outline (the voice began where nobody listened) only keeps time until the game
        // thread hands over the made clip.
        if (p.clip->outline()) {
            Advance(p, v, frames);
            v.gainLeft = p.gainLeft;
            v.gainRight = p.gainRight;
            WriteTap(p, v, tapFrom, frames, true);
            continue;
        }
        if (p.tap < 0 && inaudible) {
            Advance(p, v, frames);  // keep time without making samples
            v.gainLeft = p.gainLeft;
            v.gainRight = p.gainRight;
            continue;
        }
        int made = RenderVoice(p, v, frames);
        if (out) {
            float step = 1.0f / static_cast<float>(frames);
            float l = v.gainLeft, r = v.gainRight;
            float dl = (p.gainLeft - l) * step, dr = (p.gainRight - r) * step;
            for (int i = 0; i < made; ++i) {
                l += dl;
                r += dr;
                out[2 * i] += scratch_[i] * l;
                out[2 * i + 1] += scratch_[i] * r;
            }
        }
        v.gainLeft = p.gainLeft;
        v.gainRight = p.gainRight;
        // scratch_ is shared by all voices, so the part after a clip's end must be cleared or the
        // tap would record leftovers.
        std::fill(scratch_.begin() + made, scratch_.begin() + frames, 0.0f);
        WriteTap(p, v, tapFrom, frames, false);
    }
}

// Linear interpolation between clip samples; returns how many frames were made before a one-shot
// clip ran out.
int Mixer::RenderVoice(const VoiceParams& p, Voice& v, int frames) {
    const float* x = p.clip->samples.data();
    const long n = static_cast<long>(p.clip->frames);
    const double len = static_cast<double>(n);
    const double rate = std::max(0.0f, p.rate);
    double pos = v.position;
    int i = 0;
    for (; i < frames; ++i) {
        if (pos >= len) {
            if (!p.loop) {
                v.ended = true;
                break;
            }
            pos = std::fmod(pos, len);
        }
        long a = static_cast<long>(pos);
        // The last sample's neighbour is the first one in a loop, and itself in a one-shot. With 4
        // samples, a looping position of 3.25 gives three quarters of x[3] plus a quarter of x[0].
        long b = a + 1 < n ? a + 1 : (p.loop ? 0 : a);
        float f = static_cast<float>(pos - static_cast<double>(a));
        scratch_[i] = x[a] + (x[b] - x[a]) * f;
        pos += rate;
    }
    if (p.loop && pos >= len) pos = std::fmod(pos, len);
    // Marks the end in the same block even when the clip ran out exactly on its last frame.
    if (!p.loop && pos >= len) v.ended = true;
    v.position = std::min(pos, len);
    return i;
}

// Covers the block in one step. From 900 in a clip of 1000 at rate 1.5, 256 frames reach 1284: a
// loop wraps to 284, a one-shot stops at 1000 and ends.
void Mixer::Advance(const VoiceParams& p, Voice& v, int frames) {
    const double len = static_cast<double>(p.clip->frames);
    double pos = v.position + std::max(0.0f, p.rate) * frames;
    if (pos >= len) {
        if (p.loop) {
            pos = std::fmod(pos, len);
        } else {
            pos = len;
            v.ended = true;
        }
    }
    v.position = pos;
}

void Mixer::WriteTap(const VoiceParams& p, Voice& v, float gainFrom, int frames, bool silent) {
    v.tapGain = p.tapGain;
    if (p.tap < 0 || p.tap >= kMaxTaps) return;
    Tap& t = taps_[p.tap];
    // A different voice id, including a restart of the same source, clears the history so that two
    // sounds never share a spectrum.
    if (t.id != p.id) {
        t.id = p.id;
        t.ring.fill(0.0f);
        t.head = 0;
    }
    float g = gainFrom, dg = (p.tapGain - gainFrom) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        g += dg;
        t.ring[t.head] = silent ? 0.0f : scratch_[i] * g;
        t.head = (t.head + 1) % kTapLength;
    }
}

void Mixer::PublishReport(const MixState& s, int slots) {
    // Report slots past `slots` are never read: no source holds a voice there.
    MixReport& r = report_.Write();
    std::array<bool, kMaxTaps> used{};
    for (int slot = 0; slot < slots; ++slot) {
        const Voice& v = voices_[slot];
        r.voices[slot] = {v.id, v.position, v.ended};
        const VoiceParams& p = s.voices[slot];
        if (slot < s.voiceCount && p.clip && p.tap >= 0 && p.tap < kMaxTaps &&
            p.id == taps_[p.tap].id)
            used[p.tap] = true;
    }
    for (int k = 0; k < kMaxTaps; ++k) {
        Tap& t = taps_[k];
        // A tap no current voice claims gives up its id, so the report shows it as empty.
        if (!used[k]) t.id = 0;
        r.taps[k].id = t.id;
        if (!t.id) continue;
        // The next write position is also the oldest sample. With head at 500, the 1548 samples
        // from there are copied first, then the 500 before it, which puts the newest last.
        int tail = kTapLength - t.head;
        std::memcpy(r.taps[k].samples.data(), t.ring.data() + t.head, sizeof(float) * tail);
        std::memcpy(r.taps[k].samples.data() + tail, t.ring.data(), sizeof(float) * t.head);
    }
    // Render adds to the counter before calling this, so the total includes the frames just
    // rendered.
    r.framesRendered = frames_.load(std::memory_order_relaxed);
    report_.Publish();
}

}  // namespace dustrun
