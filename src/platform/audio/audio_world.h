#pragma once
// The scene's live sound sources, so the audio engine need not walk every object. A source joins
// in OnStartRunning and leaves in OnStopRunning. The audio engine that plays the scene binds
// itself here each frame, so sources reach it without knowing the engine that owns it.
#include <algorithm>
#include <vector>

#include "platform/core/scene.h"

namespace dustrun {

class AudioEngine;
class AudioSource;

class AudioWorld : public SceneSystem {
  public:
    explicit AudioWorld(Scene&) {}
    const std::vector<AudioSource*>& sources() const { return sources_; }
    void Add(AudioSource* s) {
        if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
    }
    void Remove(AudioSource* s) {
        sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
    }
    // Null until the scene's first frame is played.
    AudioEngine* audio() const { return audio_; }
    void Bind(AudioEngine* audio) { audio_ = audio; }

  private:
    std::vector<AudioSource*> sources_;
    AudioEngine* audio_ = nullptr;
};

}  // namespace dustrun
