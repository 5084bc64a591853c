/*
 * Turns a scene's playing sources into voice parameters for the mixer once a frame, and brings the
 * mixer's progress back to those sources. EndFrame applies the last report, places the listener,
 * then publishes the new state; under the frame clock it also renders unheard audio and applies
 * the report again. A source remembers its voice slot and tap, while the engine's owner tables
 * confirm that it still holds them. The voice id ties a report to one particular start of a
 * source, so a late report for an earlier sound is ignored.
 */
#include "platform/audio/audio_engine.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_world.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/spatial.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"

namespace dustrun {
namespace {

// A jump this far in one frame is a teleport (respawn, camera cut), not a speed.
constexpr float kTeleportMetres = 30.0f;

// Velocity from the movement since the last call: 0.5 m in 0.02 s gives 25 m/s. A first sighting
// or a teleport gives zero, and with dt at 0 the previous velocity is kept, which also avoids
// dividing by zero.
Vec3 TrackVelocity(const Vec3& pos, Vec3& last, bool& hasLast, const Vec3& velocity, float dt) {
    Vec3 v = velocity;
    if (!hasLast || glm::length(pos - last) > kTeleportMetres)
        v = Vec3(0.0f);
    else if (dt > 0.0f)
        v = (pos - last) / dt;
    // Updated even when dt is 0, so movement during stopped time does not count as speed in the
    // next frame.
    last = pos;
    hasLast = true;
    return v;
}

}  // namespace

AudioEngine::AudioEngine() : mixer_(std::make_unique<Mixer>()) {}
AudioEngine::~AudioEngine() = default;

void AudioEngine::EndFrame(Scene* scene, float realDt) {
    AudioWorld* world = scene ? scene->FindSystem<AudioWorld>() : nullptr;
    if (world) {
        world->Bind(this);
        // Applied before Publish, so a voice that has ended gives up its slot in this same frame.
        ApplyReport(*world);
    }
    if (scene) PlaceListener(*scene);
    // Velocities follow the scene's own time step, while the silent rendering below follows real
    // time.
    Publish(world, scene ? scene->time().deltaTime : 0.0f);
    if (drive_ == Drive::FrameClock) {
        RenderSilently(realDt);
        if (world) ApplyReport(*world);
    }
}

void AudioEngine::ApplyReport(AudioWorld& world) {
    const MixReport& r = mixer_->Report();
    for (AudioSource* s : world.sources()) {
        // A source waiting to restart is skipped, since the report still describes what it played
        // before and would overwrite its state.
        if (!s->playing_ || s->slot_ < 0 || !s->resolved_ || s->restart_) continue;
        const VoiceReport& v = r.voices[s->slot_];
        // The slot may have been reported for another voice, or for an earlier start of this one.
        if (v.id != s->voiceId_) continue;
        s->position_ = v.frame / s->resolved_->sampleRate;
        if (v.ended) {
            s->playing_ = false;
            s->paused_ = false;
            s->position_ = 0.0;
        }
    }
}

void AudioEngine::PlaceListener(Scene& scene) {
    auto* render = scene.FindSystem<RenderWorld>();
    const Camera* cam = render ? render->activeCamera() : nullptr;
    Vec3 pos = cam ? cam->transform().position() : Vec3(0.0f);
    // A new scene or camera makes the position jump without real movement, so even a short jump
    // must not become Doppler speed.
    bool cut = &scene != listenerScene_ || cam != listenerCamera_;
    float dt = scene.time().deltaTime;
    if (cut)
        listenerVel_ = Vec3(0.0f);
    else if (glm::length(pos - listenerPos_) > kTeleportMetres)
        listenerVel_ = Vec3(0.0f);
    else if (dt > 0.0f)
        listenerVel_ = (pos - listenerPos_) / dt;
    listenerScene_ = &scene;
    listenerCamera_ = cam;
    listenerPos_ = pos;
    listenerRight_ = cam ? cam->transform().right() : Vec3(1.0f, 0.0f, 0.0f);
}

void AudioEngine::Publish(AudioWorld* world, float gameDt) {
    MixState& state = mixer_->state();
    state.paused = paused_;
    std::array<bool, kMaxVoices> claimed{};
    std::array<bool, kMaxTaps> tapClaimed{};
    static const std::vector<AudioSource*> kNone;
    const auto& sources = world ? world->sources() : kNone;

    // Keep the voices of sources still playing, then give free voices to new ones.
    // Where nobody listens a clip's outline keeps time as well as the clip: its samples are made
    // only for a device or a spectrum.
    const bool listened = drive_ == Drive::Device;
    for (AudioSource* s : sources) {
        if (!s->playing_) {  // what a silent source plays is looked at when it starts
            s->slot_ = -1;
            continue;
        }
        const bool wanted = listened || s->wantsSpectrum_;
        if (s->resolvedName_.name != s->clip.name) {
            s->resolvedName_ = s->clip;
            s->resolved_ = s->clip.empty() ? nullptr
                           : wanted        ? ClipLibrary::Get(s->clip.name)
                                           : ClipLibrary::Outline(s->clip.name);
            // Another clip means another sound: the source gets a new voice id and start position
            // below, even if it keeps its slot.
            s->restart_ = true;
        } else if (wanted && s->resolved_ && s->resolved_->outline()) {
            s->resolved_ = ClipLibrary::Get(s->clip.name);  // same voice, now with its samples
        }
        bool heard = s->resolved_ && s->resolved_->frames > 0;
        // A slot is kept only if the owner table still names this source; a stale index falls
        // through and is given up.
        if (heard && s->slot_ >= 0 && voiceOwner_[s->slot_] == s && !claimed[s->slot_])
            claimed[s->slot_] = true;
        else
            s->slot_ = -1;
        if (!heard) continue;
        if (s->wantsSpectrum_ && s->tap_ >= 0 && tapOwner_[s->tap_] == s && !tapClaimed[s->tap_])
            tapClaimed[s->tap_] = true;
        else
            s->tap_ = -1;
    }
    // This needs its own pass: a new source early in the list could otherwise take a slot whose
    // owner comes later.
    for (AudioSource* s : sources) {
        bool heard = s->playing_ && s->resolved_ && s->resolved_->frames > 0;
        if (!heard) continue;
        if (s->slot_ < 0) {
            auto free = std::find(claimed.begin(), claimed.end(), false);
            if (free == claimed.end()) continue;  // out of voices: this one is not heard
            *free = true;
            s->slot_ = static_cast<int>(free - claimed.begin());
            voiceOwner_[s->slot_] = s;
            s->restart_ = true;
        }
        if (s->wantsSpectrum_ && s->tap_ < 0) {
            // With no tap free the source still plays, and the search is repeated next frame.
            auto free = std::find(tapClaimed.begin(), tapClaimed.end(), false);
            if (free != tapClaimed.end()) {
                *free = true;
                s->tap_ = static_cast<int>(free - tapClaimed.begin());
                tapOwner_[s->tap_] = s;
            }
        }
    }
    // Voices are given from the lowest free slot, so the mixer need look no further than the
    // highest one in use.
    int count = 0;
    // With slots 0 and 3 claimed the count is 4; slots 1 and 2 lie inside the range and are reset
    // to default parameters below.
    for (int i = 0; i < kMaxVoices; ++i) {
        if (claimed[i])
            count = i + 1;
        else
            voiceOwner_[i] = nullptr;
    }
    state.voiceCount = count;
    std::fill(state.voices.begin(), state.voices.begin() + count, VoiceParams{});
    for (int i = 0; i < kMaxTaps; ++i)
        if (!tapClaimed[i]) tapOwner_[i] = nullptr;

    for (AudioSource* s : sources) {
        if (s->slot_ < 0) {
            // Not heard: its velocity starts afresh when it is (as for a new source).
            s->hasLastPosition_ = false;
            continue;
        }
        Vec3 pos = s->transform().position();
        s->velocity_ =
            TrackVelocity(pos, s->lastPosition_, s->hasLastPosition_, s->velocity_, gameDt);
        const AudioClip& clip = *s->resolved_;
        VoiceParams& p = state.voices[s->slot_];
        if (s->restart_) {
            // From here on, reports carrying the old id no longer match this source.
            s->voiceId_ = ++nextVoiceId_;
            // A start beyond the end is pulled back to it: 12 s in a 10 s clip becomes 10 s.
            s->position_ = std::clamp(s->startAt_, 0.0, clip.length());
            s->startAt_ = 0.0;
            s->restart_ = false;
        }
        float volume = std::clamp(s->volume, 0.0f, 1.0f);
        float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        float left = 1.0f, right = 1.0f, doppler = 1.0f;
        if (blend > 0.0f) {
            // Doppler moves the clip on, so time runs alike heard or not; the gains only shape
            // what a device plays.
            doppler = DopplerFactor(pos, s->velocity_, listenerPos_, listenerVel_,
                                    std::max(0.0f, s->dopplerLevel) * blend);
            if (listened) {
                Vec3 to = pos - listenerPos_;
                float g = DistanceGain(glm::length(to), s->minDistance, s->maxDistance);
                StereoGain b = Balance(to, listenerRight_);
                // Blends from flat to positioned sound: blend 0.5, distance gain 0.4 and balance 1
                // give 0.5 + 0.5 * 0.4 = 0.7.
                left = (1.0f - blend) + blend * g * b.left;
                right = (1.0f - blend) + blend * g * b.right;
            }
        }
        p.clip = &clip;
        p.id = s->voiceId_;
        p.startFrame = s->position_ * clip.sampleRate;
        p.gainLeft = volume * left;
        p.gainRight = volume * right;
        // The tap gets the volume without the distance and balance gains, so a spectrum does not
        // depend on where the listener stands.
        p.tapGain = volume;
        // Clip samples per output sample: a clip at half the output rate, at pitch 1 and without
        // Doppler, advances by 0.5. A negative pitch counts as 0.
        p.rate = std::max(0.0f, s->pitch) * doppler * static_cast<float>(clip.sampleRate) /
                 static_cast<float>(kOutputRate);
        p.tap = static_cast<std::int8_t>(s->tap_);
        p.loop = s->loop;
        p.paused = s->paused_;
    }
    mixer_->Publish();
}

void AudioEngine::RenderSilently(float realDt) {
    owedFrames_ += std::max(0.0f, realDt) * kOutputRate;
    long frames = static_cast<long>(owedFrames_);
    // The fraction is carried over so that time does not drift: of 800.4 frames owed, 800 are
    // rendered and 0.4 waits for the next call.
    owedFrames_ -= static_cast<double>(frames);
    if (frames > 0) mixer_->RenderUnheard(static_cast<int>(std::min(frames, 1L << 30)));
}

void AudioEngine::Spectrum(AudioSource& source, std::span<float> out, SpectrumWindow window) {
    int bins = static_cast<int>(out.size());
    if (!SpectrumAnalyzer::ValidBins(bins)) return;
    // The request takes effect at the next Publish, which assigns a tap and fetches the real
    // samples if only an outline was in use. Until a report with this voice's id arrives, the
    // result is all zeros.
    source.wantsSpectrum_ = true;
    const MixReport& r = mixer_->Report();
    if (source.tap_ < 0 || r.taps[source.tap_].id != source.voiceId_ || !source.isPlaying()) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    const auto& samples = r.taps[source.tap_].samples;
    // Uses the newest 2 * bins samples at the end of the tap, so 256 bins would read the last 512.
    analyzer_.Compute(samples.data() + (kTapLength - 2 * bins), out.data(), bins, window);
}

}  // namespace dustrun
