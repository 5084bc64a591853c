#pragma once
// Plays the mixer through OpenAL Soft: a thread keeps a few short stereo buffers queued on one
// streaming source, refilling each as it finishes. When no device opens (no sound card, CI), the
// same thread pulls the mixer into a silent sink at the output rate instead, so the game never
// fails for want of sound and behaves the same. Start and Stop are for the game thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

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
    // True while a sound device is playing; false for the silent sink.
    bool onDevice() const { return onDevice_; }
    // What is playing, for the log: the device's name or "silent sink".
    const std::string& description() const { return description_; }

  private:
    static constexpr int kFrames = 1024;  // per buffer, about 21 ms
    static constexpr int kBuffers = 3;

    bool OpenDevice();
    void CloseDevice();
    void DeviceLoop();
    void SinkLoop();
    void Fill(unsigned buffer);  // renders one buffer's worth and hands it to OpenAL

    Mixer& mixer_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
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
