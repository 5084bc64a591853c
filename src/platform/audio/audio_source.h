#pragma once
// A sound source as data: which clip, how loud, how it carries in 3-D, and whether it plays.
// Nothing is heard yet; the audio backend will read the same fields.
#include <string>

#include "platform/core/component.h"

namespace dustrun {

class TypeRegistry;

class AudioSource : public Component {
  public:
    // ---- designer ----
    std::string clip;            // clip name, empty for none
    float volume = 1.0f;         // gain, 0..1
    float pitch = 1.0f;          // playback rate, 1 = as recorded
    bool loop = false;           // a looping clip plays until stopped
    bool playOnAwake = false;    // starts when enabled
    float spatialBlend = 0.0f;   // 0 flat (2-D) .. 1 fully positioned (3-D)
    float minDistance = 1.0f;    // m, full volume inside this range
    float maxDistance = 500.0f;  // m, roll-off ends here
    float dopplerLevel = 1.0f;   // Doppler strength, 0 none .. 1 natural

    // Starts the clip from its beginning (a paused source restarts too).
    void Play();
    void Stop();
    void Pause();
    // Resumes a paused source where it left off.
    void UnPause();

    // Playing and not paused. Without a clip length the source plays until stopped.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    int playCount() const { return playCount_; }  // Play calls since creation

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    int playCount_ = 0;
};

// AudioSource.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace dustrun
