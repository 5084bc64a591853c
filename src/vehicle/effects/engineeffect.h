#pragma once
// The engine's pitch follows the revs, and the exhaust backfires when the revs fall (the
// throttle lifted): a burst of 2 to 5 pops, each a sound and a flame from both pipes, then a
// quiet pause of 1 to 5 seconds.
#include "platform/core/component.h"

namespace dustrun {

class AudioSource;
class CarController;
class ParticleEmitter;

class engineeffect : public Component {
  public:
    // ---- designer ----
    Ref<CarController> script4car;  // source of Revs
    Ref<ParticleEmitter> flame1;
    Ref<ParticleEmitter> flame2;
    Ref<AudioSource> source;  // the backfire pop
    // Pitch follows the revs. The car templates leave it empty: their engine sound is CarAudio's.
    Ref<AudioSource> engine;

    // ---- run time ----
    float waittime = 0.0f;  // game clock before which no backfire starts or continues, s
    float testtime = 0.0f;  // game clock of the next revs sample, s
    float temprevs = 0.0f;  // revs sampled at most 0.2 s ago
    bool firing = false;    // a burst is in progress
    int i = 0;              // pops of the current burst
    int x = 0;              // pops fired so far in the current burst

    // Engine pitch for the revs: clamp(revs x 3.5, 0.5, 9).
    static float EnginePitch(float revs);
    // One frame at game-clock time `now` with these revs (Update feeds the controller's).
    void Step(float now, float revs);

    void Start() override;
    void Update() override;
};

}  // namespace dustrun
