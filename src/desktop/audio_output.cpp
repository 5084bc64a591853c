/*
 * Moves sound from the mixer to OpenAL, or to a silent sink that consumes it at the same rate.
 * Start picks the route once: a thread runs DeviceLoop or SinkLoop, or, in a build without
 * threads, Pump does the same work from the frame loop. Either way one caller at a time renders,
 * so the mix_ and pcm_ scratch arrays need no lock. Stop ends the rendering before it releases the
 * device.
 */
#include "desktop/audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/mixer.h"
#include "platform/core/beside.h"

namespace dustrun {
namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

AudioOutput::AudioOutput(Mixer& mixer) : mixer_(mixer) {}
AudioOutput::~AudioOutput() { Stop(); }

void AudioOutput::Start() {
    if (thread_.joinable()) return;
    stop_ = false;
    // Settled before the thread starts, since the thread reads it to choose its loop.
    onDevice_ = OpenDevice();
    if (!onDevice_) description_ = "silent sink";
    if constexpr (kHasThreads) {
        thread_ = std::thread([this] { onDevice_ ? DeviceLoop() : SinkLoop(); });
    } else {
        // No threads (the browser): the frame loop calls Pump instead.
        pumping_ = true;
        pumpedUntil_ = std::chrono::steady_clock::now();
        if (onDevice_) {
            // The whole queue is filled before playing, so the source does not start on an empty
            // queue.
            for (unsigned b : buffers_) Fill(b);
            alSourcePlay(source_);
        }
    }
}

void AudioOutput::Pump() {
    if (!pumping_ || stop_) return;
    if (onDevice_) {
        Refill();
        return;
    }
    // The silent sink pulls as much as the time since the last pump would have played.
    const auto now = std::chrono::steady_clock::now();
    // After a long stall the backlog is dropped instead of rendered in one burst.
    if (now - pumpedUntil_ > std::chrono::milliseconds(500)) pumpedUntil_ = now;
    const auto block = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(kFrames) / kOutputRate));
    // Whole blocks only; the remainder carries over. With blocks of about 21 ms, 50 ms since the
    // last pump renders two and leaves about 8 ms for the next.
    while (pumpedUntil_ + block <= now) {
        mixer_.Render(mix_.data(), kFrames);
        pumpedUntil_ += block;
    }
}

void AudioOutput::Stop() {
    stop_ = true;
    pumping_ = false;
    // The join must come before CloseDevice, because the loop uses the source and buffers until it
    // sees stop_. A repeated Stop, as from the destructor, finds no thread and no context and does
    // nothing more.
    if (thread_.joinable()) thread_.join();
    CloseDevice();
    onDevice_ = false;
}

bool AudioOutput::OpenDevice() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return false;
    const ALCint attrs[] = {ALC_FREQUENCY, kOutputRate, 0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    device_ = dev;
    context_ = ctx;
    // Clears any earlier error, so that the check below speaks only for the calls between.
    alGetError();
    alGenSources(1, &source_);
    alGenBuffers(kBuffers, buffers_.data());
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);  // our mix is already placed: play it flat
    if (alGetError() != AL_NO_ERROR) {
        // Works here because device_ and context_ are already stored; CloseDevice returns early
        // without a context.
        CloseDevice();
        return false;
    }
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    description_ = name ? name : "sound device";
    return true;
}

void AudioOutput::CloseDevice() {
    if (!context_) return;
    alcMakeContextCurrent(Ctx(context_));
    alSourceStop(source_);
    // Detaches the queue: OpenAL refuses to delete buffers still attached to a source.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_.data());
    // A context must not be current when it is destroyed, and the device can close only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
    context_ = device_ = nullptr;
    source_ = 0;
}

void AudioOutput::Fill(unsigned buffer) {
    mixer_.Render(mix_.data(), kFrames);
    // Covers both channels, 2 * kFrames interleaved samples. Louder peaks are clipped, as they
    // would overflow 16 bits: 1.5 becomes 32767, and 0.5 becomes 16384.
    for (std::size_t i = 0; i < mix_.size(); ++i)
        pcm_[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(), static_cast<ALsizei>(sizeof(pcm_)),
                 kOutputRate);
    alSourceQueueBuffers(source_, 1, &buffer);
}

void AudioOutput::DeviceLoop() {
    alcMakeContextCurrent(Ctx(context_));
    for (unsigned b : buffers_) Fill(b);
    alSourcePlay(source_);
    // A quarter of a buffer's length, about 5 ms, so a finished buffer is noticed well before the
    // others run out.
    const auto nap = std::chrono::milliseconds(1000 * kFrames / kOutputRate / 4);
    while (!stop_) {
        Refill();
        std::this_thread::sleep_for(nap);
    }
}

void AudioOutput::Refill() {
    ALint done = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &done);
    while (done-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        Fill(b);
    }
    // Checked after refilling, so a restarted source has fresh buffers. Playing is asked for only
    // when stopped, since alSourcePlay on a playing source starts its queue over.
    ALint state = AL_PLAYING;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry: pick up again
}

void AudioOutput::SinkLoop() {
    using Clock = std::chrono::steady_clock;
    const auto block = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(kFrames) / kOutputRate));
    auto next = Clock::now();
    while (!stop_) {
        mixer_.Render(mix_.data(), kFrames);
        // Deadlines advance by whole blocks from the previous deadline, so render time and late
        // wake-ups do not add up to drift.
        next += block;
        auto now = Clock::now();
        if (now - next > std::chrono::milliseconds(500)) next = now;  // fell far behind: no rush
        std::this_thread::sleep_until(next);
    }
}

}  // namespace dustrun
