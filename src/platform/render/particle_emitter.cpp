#include "platform/render/particle_emitter.h"

#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"

namespace dustrun {

void ParticleEmitter::Emit(int count) {
    if (count <= 0) return;
    emitted_ += count;
    lastEmitPosition_ = transform().position();
}

void ParticleEmitter::Play() { playing_ = true; }
void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::OnEnable() {
    if (playOnAwake) playing_ = true;
}

void ParticleEmitter::OnDisable() { playing_ = false; }

void RegisterParticleTypes(TypeRegistry& r) {
    r.AddComponent<ParticleEmitter>("ParticleEmitter")
        .Field("playOnAwake", &ParticleEmitter::playOnAwake)
        .Property("isPlaying", &ParticleEmitter::isPlaying)
        .Property("emittedCount", &ParticleEmitter::emittedCount)
        .Property("lastEmitPosition", &ParticleEmitter::lastEmitPosition)
        .Method("Play", &ParticleEmitter::Play)
        .Method("Stop", &ParticleEmitter::Stop)
        .Method("Emit", &ParticleEmitter::Emit);
}

}  // namespace dustrun
