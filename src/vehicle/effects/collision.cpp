#include "vehicle/effects/collision.h"

#include "platform/audio/audio_source.h"

namespace dustrun {

void collision::OnCollisionEnter(const Collision&) {
    if (smashsound) smashsound->Play();
}

}  // namespace dustrun
