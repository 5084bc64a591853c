#include "vehicle/effects/collision.h"

#include "platform/audio/audio_source.h"

namespace dustrun {

void collision::OnContactBegin(const Contact&) {
    if (smashsound) smashsound->Play();
}

}  // namespace dustrun
