#pragma once
// The scene's live sound sources, so the audio engine need not walk every object. A source joins
// in OnStartRunning and leaves in OnStopRunning.
#include <algorithm>
#include <vector>

#include "platform/core/scene.h"

namespace dustrun {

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

  private:
    std::vector<AudioSource*> sources_;
};

}  // namespace dustrun
