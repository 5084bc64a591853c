/*
 * Each new contact plays the sound once, however light the touch.
 */
#include "vehicle/effects/collision.h"

#include "platform/audio/audio_source.h"

namespace dustrun {

void collision::OnContactBegin(const Contact&) { smashsound->Play(); }

}  // namespace dustrun
