#pragma once
// A particle source as data: what was emitted and where. Nothing is drawn yet; the renderer
// will read the same fields.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class TypeRegistry;

class ParticleEmitter : public Component {
  public:
    // ---- designer ----
    bool playOnAwake = true;  // starts playing when enabled

    // Emits now, playing or not (a stopped emitter still takes explicit bursts).
    void Emit(int count);
    void Play();
    void Stop();

    bool isPlaying() const { return playing_; }
    int emittedCount() const { return emitted_; }  // particles emitted since creation
    // World position of the most recent emission, m.
    Vec3 lastEmitPosition() const { return lastEmitPosition_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    int emitted_ = 0;
    Vec3 lastEmitPosition_{0.0f};
};

// ParticleEmitter.
void RegisterParticleTypes(TypeRegistry& registry);

}  // namespace dustrun
