#pragma once
// Plays the mixer through OpenAL Soft: a thread keeps a few short stereo buffers queued on one
// streaming source, refilling each as it finishes. When no device opens (no sound card, CI), the
// same thread pulls the mixer into a silent sink at the output rate instead, so the game never
// fails for want of sound and behaves the same. Start and Stop are for the game thread.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/core/beside.h"

namespace dustrun {

class Mixer;

class AudioOutput {
  public:
    explicit AudioOutput(Mixer& mixer);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device (or the silent sink) and starts pulling. Never fails.
    void Start();
    void Stop();
    // Where the build has no threads, the frame loop calls this once a frame to keep the
    // device's queue full (or the silent sink pulled); elsewhere it does nothing.
    void Pump();
    // True while a sound device is playing; false for the silent sink.
    bool onDevice() const { return onDevice_; }
    // What is playing, for the log: the device's name or "silent sink".
    const std::string& description() const { return description_; }

  private:
    static constexpr int kFrames = 1024;  // per buffer, about 21 ms
    // Pumped from frames in the browser, the queue must outlast a slow frame or two.
    static constexpr int kBuffers = kHasThreads ? 3 : 8;

    bool OpenDevice();
    void CloseDevice();
    void DeviceLoop();
    void SinkLoop();
    void Fill(unsigned buffer);  // renders one buffer's worth and hands it to OpenAL
    void Refill();               // every buffer the device has played, filled and queued again

    Mixer& mixer_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool pumping_ = false;
    std::chrono::steady_clock::time_point pumpedUntil_;
    bool onDevice_ = false;
    std::string description_ = "silent sink";
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    unsigned source_ = 0;
    std::array<unsigned, kBuffers> buffers_{};
    std::array<float, 2 * kFrames> mix_{};
    std::array<std::int16_t, 2 * kFrames> pcm_{};
};

}  // namespace dustrun
